/*
 * Writes each message to stderr, when its level passes the console threshold, and to the log file,
 * when one is open. One mutex guards the threshold, the file and the per-level counts, so lines
 * from several threads do not mix and a file switch cannot fall in the middle of a write.
 */
#include "engine/core/Log.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    Log::Level consoleLevel = Log::Level::Info;
    std::array<int, 3> counts{};
};

// Created on first use, so logging already works while other static objects are being constructed.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(Log::Level level) {
    switch (level) {
        case Log::Level::Info: return "info";
        case Log::Level::Warning: return "warning";
        case Log::Level::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(Level level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Counted before the console filter, so CountOf includes lines the console drops.
    s.counts[static_cast<size_t>(level)]++;
    if (level >= s.consoleLevel) {
        // The precision bounds the read, as a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
    }
    if (s.file) {
        const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm utc{};
        gmtime_r(&now, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
        std::fprintf(s.file, "%s [%s] %.*s\n", stamp, LevelName(level), static_cast<int>(message.size()), message.data());
        // Flushed per line, so the last messages reach the file even if the process then crashes.
        std::fflush(s.file);
    }
}

bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    // Closing with an empty path counts as success; a failed open returns false and leaves file
    // logging off.
    return path.empty() || s.file != nullptr;
}

void Log::SetConsoleLevel(Level level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

int Log::CountOf(Level level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.counts[static_cast<size_t>(level)];
}

}  // namespace engine
