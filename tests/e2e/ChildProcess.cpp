/*
 * Forks and execs one program at a time per object, sends its output to a file, and collects its
 * exit status and resource use. A positive m_pid marks a child that has been started and not yet
 * waited for; Wait reaps it and resets the field, which leaves Kill and the destructor nothing to
 * do. Run chains Start, Wait and ReadFile for callers that need just the exit code and the text.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {

ChildProcess::~ChildProcess() {
    if (m_pid > 0) Kill();
}

bool ChildProcess::Start(const std::vector<std::string>& args, const std::vector<std::string>& env,
                         const std::string& outputPath) {
    if (args.empty()) return false;
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        const int fd = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
            ::close(fd);
        }
        // Its own process group, so that Kill reaches anything it starts.
        ::setpgid(0, 0);
        // putenv keeps the pointer and makes no copy, so env has to live until the exec, as it
        // does here.
        for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    m_pid = pid;
    // A program that cannot be executed still counts as started; Wait then returns 127.
    return true;
}

int ChildProcess::Wait() {
    if (m_pid <= 0) return -1;
    int status = 0;
    rusage usage{};
    while (::wait4(m_pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    m_maxRssKb = usage.ru_maxrss;
    m_cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // SIGKILL, number 9, comes back as 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// Signals the group and the child itself, in case the child has not yet moved to its own group.
void ChildProcess::Kill() {
    if (m_pid <= 0) return;
    ::kill(-m_pid, SIGTERM);
    ::kill(m_pid, SIGTERM);
    Wait();
}

int ChildProcess::Run(const std::vector<std::string>& args, const std::vector<std::string>& env, std::string& output) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("planetee-e2e-out-" + std::to_string(::getpid()) + ".txt"))
                                 .string();
    ChildProcess child;
    if (!child.Start(args, env, path)) return -1;
    const int code = child.Wait();
    output = ReadFile(path);
    std::filesystem::remove(path);
    return code;
}

// A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace e2e
