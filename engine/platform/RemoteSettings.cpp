/*
 * Holds the last good set of values from a JSON file and swaps it as a whole when a read brings
 * different ones. Open and Poll both go through Reload, which reads, validates, compares and then
 * raises onUpdated. The typed getters look the key up on each call, so callers see new values
 * without subscribing.
 */
#include "engine/platform/RemoteSettings.h"

#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

RemoteSettings& RemoteSettings::Instance() {
    static RemoteSettings instance;
    return instance;
}

bool RemoteSettings::Open(const std::string& path) {
    m_path = path;
    m_stamp.reset();
    m_failureLogged = false;
    return Reload();
}

bool RemoteSettings::Reload() {
    // Stamped before reading, so a rewrite during the read shows up as a change at the next Poll.
    // The stamp is kept after a failed read too, so Poll leaves a broken file alone until it
    // changes.
    m_stamp = ReadStamp();
    nlohmann::json values;
    std::string problem;
    if (!ReadFile(values, problem)) {
        // One line per stretch of failures: Poll may keep finding the same broken file.
        if (!m_failureLogged) {
            Log::Warning(Log::Str("RemoteSettings: ", problem, "; using ",
                                  m_values.empty() ? "defaults" : "the last values read"));
            m_failureLogged = true;
        }
        return false;
    }
    m_failureLogged = false;
    if (values == m_values) return true;
    // Replaced before the event, so listeners already read the new values.
    m_values = std::move(values);
    onUpdated.Invoke();
    return true;
}

bool RemoteSettings::Poll() {
    // A file that stays missing compares equal as nullopt, so it is not retried until it appears.
    if (m_path.empty() || ReadStamp() == m_stamp) return false;
    Reload();
    return true;
}

std::optional<RemoteSettings::Stamp> RemoteSettings::ReadStamp() const {
    std::error_code ec;
    Stamp stamp;
    stamp.time = std::filesystem::last_write_time(m_path, ec);
    if (ec) return std::nullopt;
    stamp.size = std::filesystem::file_size(m_path, ec);
    if (ec) return std::nullopt;
    return stamp;
}

bool RemoteSettings::ReadFile(nlohmann::json& out, std::string& problem) const {
    std::vector<uint8_t> bytes;
    if (!AtomicFile::Read(m_path, maxFileBytes, bytes, &problem)) return false;
    if (!Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), out, problem)) {
        // Parse words its problems to follow the path, as in "x.json is not valid JSON".
        problem = m_path + " " + problem;
        return false;
    }
    return true;
}

bool RemoteSettings::Parse(std::string_view text, nlohmann::json& out, std::string& problem) {
    if (text.size() > maxFileBytes) {
        problem = "is too long";
        return false;
    }
    out = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (out.is_discarded()) {
        problem = "is not valid JSON";
        return false;
    }
    if (!out.is_object()) {
        problem = "does not hold a JSON object";
        return false;
    }
    return true;
}

// The pointer leads into m_values and must not be kept across a Reload.
const nlohmann::json* RemoteSettings::Find(std::string_view key) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &*it;
}

bool RemoteSettings::HasKey(std::string_view key) const { return Find(key) != nullptr; }

int RemoteSettings::GetInt(std::string_view key, int defaultValue) const {
    const nlohmann::json* v = Find(key);
    if (!v || !v->is_number_integer()) return defaultValue;
    // The parser stores non-negative integers as unsigned. 3000000000 exceeds the int maximum and
    // gives the default instead of wrapping.
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        return u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u) : defaultValue;
    }
    const auto i = v->get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(i);
}

float RemoteSettings::GetFloat(std::string_view key, float defaultValue) const {
    const nlohmann::json* v = Find(key);
    return v && v->is_number() ? v->get<float>() : defaultValue;
}

bool RemoteSettings::GetBool(std::string_view key, bool defaultValue) const {
    const nlohmann::json* v = Find(key);
    return v && v->is_boolean() ? v->get<bool>() : defaultValue;
}

std::string RemoteSettings::GetString(std::string_view key, const std::string& defaultValue) const {
    const nlohmann::json* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : defaultValue;
}

}  // namespace engine
