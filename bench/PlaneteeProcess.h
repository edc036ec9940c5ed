#pragma once
// Whole-process measurements of the game binary for the benchmarks: start a program with its
// output on a pipe, wait for a line or for its end, and read its resource usage.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bench {

// The build folder: benchmarks live in its bench/ folder, the game binary at its top.
inline std::filesystem::path BuildDir() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}
inline std::string PlaneteeBinary() { return (BuildDir() / "planetee").string(); }

// Rounds in a round report (one "score" a round).
inline int CountRounds(const std::filesystem::path& report) {
    std::ifstream in(report);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int n = 0;
    for (size_t at = text.find("\"score\""); at != std::string::npos; at = text.find("\"score\"", at + 1)) ++n;
    return n;
}

struct Outcome {
    int exitCode = -1;
    double wallSeconds = 0.0;   // until the awaited line, or until the end
    double cpuSeconds = 0.0;    // user + system of the child
    long maxRssKb = 0;
    std::string output;
};

// Runs `args`; with `until` non-empty, stops the child as soon as a line containing it appears.
inline Outcome RunProcess(const std::vector<std::string>& args, const std::string& until = "") {
    Outcome o;
    int fds[2];
    if (::pipe(fds) != 0) return o;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::dup2(fds[1], STDERR_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    char buf[4096];
    bool found = false;
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        o.output.append(buf, static_cast<size_t>(n));
        if (!until.empty() && o.output.find(until) != std::string::npos) {
            found = true;
            break;
        }
    }
    o.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (found) ::kill(pid, SIGKILL);
    ::close(fds[0]);
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    o.exitCode = found ? 0 : (WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    o.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    o.maxRssKb = usage.ru_maxrss;
    return o;
}

// A fresh scratch folder for one benchmark's data.
inline std::filesystem::path ScratchDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("planetee-bench-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The JSON the game writes with --stats FILE (empty when missing or unreadable).
inline nlohmann::json ReadStats(const std::filesystem::path& path) {
    std::ifstream in(path);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    return doc.is_discarded() ? nlohmann::json::object() : doc;
}

// The main of the benchmarks that run the game binary: headless drivers unless the caller chose.
inline int RunGameBenchmarks(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench

