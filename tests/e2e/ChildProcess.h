#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace e2e {

// A program started by a test: its arguments, extra environment, and everything it writes to
// stdout and stderr gathered in one file.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();  // a child still running is killed

    // `env` entries are "NAME=value", added to (or replacing) the test's own environment.
    bool Start(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& outputPath);
    // The exit code, or 128 + the signal that ended it; -1 when it was never started.
    int Wait();
    void Kill();
    bool running() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    // Peak resident memory of the waited child, kilobytes (from its rusage).
    long maxRssKb() const { return m_maxRssKb; }
    double cpuSeconds() const { return m_cpuSeconds; }

    // Starts, waits and returns the exit code; `output` receives what the program wrote.
    static int Run(const std::vector<std::string>& args, const std::vector<std::string>& env, std::string& output);

private:
    pid_t m_pid = -1;
    long m_maxRssKb = 0;
    double m_cpuSeconds = 0.0;
};

std::string ReadFile(const std::string& path);

}  // namespace e2e
