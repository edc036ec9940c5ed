/*
 * Lets a config test copy the authored JSON, change a field and load the result from a throwaway
 * folder, so the authored files themselves stay untouched.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

// A scratch data folder for one test, removed afterwards.
class ScratchDir {
public:
    ScratchDir()
        : m_path(std::filesystem::temp_directory_path() /
                 ("planetee_config_" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(m_path);
    }
    ~ScratchDir() { std::filesystem::remove_all(m_path); }
    // A copy would remove the folder under the object that still uses it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string str() const { return m_path.string(); }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    void Write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a loader opens it.
        std::ofstream(File(name), std::ios::trunc) << text;
    }
    void Write(const std::string& name, const nlohmann::json& value) const { Write(name, value.dump(2)); }

private:
    std::filesystem::path m_path;
};

inline std::string AuthoredDataDir() { return std::string(PLANETEE_SOURCE_DIR) + "/GameAssets/Data"; }

inline nlohmann::json ReadAuthored(const std::string& name) {
    std::ifstream in(AuthoredDataDir() + "/" + name);
    return nlohmann::json::parse(in);
}
