/*
 * The constructor picks a port, forks a child that turns into PHP, and polls the port until it
 * accepts a connection; the destructor stops and reaps that child. Keep the object alive for as
 * long as port() or url() is in use.
 */
#pragma once
// Runs `php -S 127.0.0.1:PORT -t ROOT` on a free loopback port for the duration of a test. The
// server dies with the test process and never holds the test runner's output open.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

namespace testsupport {

inline int FreeLoopbackPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // sin_port is still 0, which lets the kernel choose an unused port; getsockname reads the
    // choice back.
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

inline bool LoopbackAccepting(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

class PhpServer {
public:
    explicit PhpServer(const std::string& root) : m_port(FreeLoopbackPort()) {
        m_pid = fork();
        if (m_pid == 0) {
            // Set before exec, which keeps the setting, so PHP is killed when the thread that
            // forked it ends.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (!freopen("/dev/null", "w", stderr) || !freopen("/dev/null", "w", stdout)) _exit(126);
            const std::string addr = "127.0.0.1:" + std::to_string(m_port);
            execlp("php", "php", "-S", addr.c_str(), "-t", root.c_str(), static_cast<char*>(nullptr));
            // Reached only when exec fails; _exit skips the exit handlers and stdio buffers copied
            // from the test process.
            _exit(127);
        }
        // At most 100 tries 50 ms apart, about five seconds.
        for (int i = 0; i < 100 && !LoopbackAccepting(m_port); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~PhpServer() {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    // A copy would signal and reap the same process a second time.
    PhpServer(const PhpServer&) = delete;
    PhpServer& operator=(const PhpServer&) = delete;

    int port() const { return m_port; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    int m_port;
    pid_t m_pid = -1;
};

}  // namespace testsupport
