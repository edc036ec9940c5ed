#pragma once
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

// Process-wide log: every line goes to the console (stderr) and, once a file is set, to that file.
class Log {
public:
    enum class Level { Info, Warning, Error };

    static void Write(Level level, std::string_view message);
    static void Info(std::string_view message) { Write(Level::Info, message); }
    static void Warning(std::string_view message) { Write(Level::Warning, message); }
    static void Error(std::string_view message) { Write(Level::Error, message); }

    // Joins its arguments with operator<<: Log::Info(Log::Str("loaded ", n, " planets")).
    template <typename... Args>
    static std::string Str(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }

    // Opens (appending) the log file; an empty path closes it.
    static bool SetFile(const std::string& path);
    // Lines below this level are dropped from the console (the file keeps everything).
    static void SetConsoleLevel(Level level);
    // Lines written since start; tests check that a failure was reported.
    static int CountOf(Level level);
};

}  // namespace engine
