#pragma once
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// Appends one JSON object per line to a file: the desktop record of what the game hands to
// services it cannot reach here (analytics back ends, notifications, social events). A line
// that cannot be written (full disk, read-only folder) is kept and written before the next
// one; the first failure of a stretch is logged, not every one. A line cut short by a crash is
// closed by the next append, so every line completely written stays readable.
class JsonLines {
public:
    // Lines kept in memory while the file cannot be written; the oldest go first beyond it.
    static constexpr size_t maxPendingLines = 1000;

    explicit JsonLines(std::string path) : m_path(std::move(path)) {}
    const std::string& path() const { return m_path; }
    void Append(const nlohmann::json& record);
    size_t pendingLines() const { return m_pending.size(); }

    // The records of a file, skipping lines that do not parse (a line cut short by a crash).
    static std::vector<nlohmann::json> ReadAll(const std::string& path);

private:
    std::string m_path;
    std::deque<std::string> m_pending;
    bool m_failing = false;
    std::mutex m_mutex;
};

}  // namespace engine
