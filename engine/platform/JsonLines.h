#pragma once
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// Appends one JSON object per line to a file: the desktop record of what the game hands to
// services it cannot reach here (analytics back ends, notifications, social events).
class JsonLines {
public:
    explicit JsonLines(std::string path) : m_path(std::move(path)) {}
    const std::string& path() const { return m_path; }
    void Append(const nlohmann::json& record);

private:
    std::string m_path;
    std::mutex m_mutex;
};

}  // namespace engine
