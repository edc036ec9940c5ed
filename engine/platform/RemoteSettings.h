#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {

// Key-value settings that can change while the game runs. Values come from a JSON object file
// (`{"money_earning_multiplier": 2.5, ...}`) that a fetcher or a developer rewrites; every read
// takes a default that is returned when the key is absent or holds a value of another type.
class RemoteSettings {
public:
    // The application's service; tests create their own instances.
    static RemoteSettings& Instance();

    // Raised after a read brought values different from the ones held before.
    Event<> onUpdated;

    // Remembers the file and reads it. A missing or unreadable file leaves no values (every read
    // gives its default) and logs one line; returns whether values were read.
    bool Open(const std::string& path);
    // Reads the file again now. A failed read keeps the last good values, so a half-written file
    // does not wipe the settings.
    bool Reload();
    // Re-reads the file when its modification time or size changed since the last read; meant
    // to be called by the frame loop about once a second. Returns whether it re-read.
    bool Poll();

    int GetInt(std::string_view key, int defaultValue) const;
    // Integral JSON numbers are read as floats too (authors write 3 as often as 3.0).
    float GetFloat(std::string_view key, float defaultValue) const;
    bool GetBool(std::string_view key, bool defaultValue) const;
    std::string GetString(std::string_view key, const std::string& defaultValue) const;
    bool HasKey(std::string_view key) const;

    const std::string& path() const { return m_path; }

    // The values of a settings text: a JSON object, at most `maxFileBytes` long. False with the
    // reason in `problem` otherwise.
    static constexpr size_t maxFileBytes = 256 * 1024;
    static bool Parse(std::string_view text, nlohmann::json& out, std::string& problem);

private:
    struct Stamp {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };

    const nlohmann::json* Find(std::string_view key) const;
    std::optional<Stamp> ReadStamp() const;
    bool ReadFile(nlohmann::json& out, std::string& problem) const;

    std::string m_path;
    nlohmann::json m_values = nlohmann::json::object();
    std::optional<Stamp> m_stamp;
    bool m_failureLogged = false;
};

}  // namespace engine
