#pragma once
#include <atomic>
#include <memory>
#include <string>

namespace engine {

// The outcome of one HTTP GET. The request runs on a worker thread; the main thread polls
// `isDone()` (a routine waits with WaitUntil) and then reads the result, so no callback ever runs
// off the main thread. `responseCode` is 0 when no answer came (refused, unreachable, timed out).
class HttpRequest {
public:
    long responseCode() const { return m_responseCode; }
    const std::string& text() const { return m_body; }
    const std::string& error() const { return m_error; }
    bool isDone() const { return m_done.load(std::memory_order_acquire); }

private:
    friend class Http;
    friend class HttpWebAccess;
    long m_responseCode = 0;
    std::string m_body;
    std::string m_error;
    std::atomic<bool> m_done{false};
};

class Http {
public:
    // Seconds after which a request without a complete answer counts as no answer.
    static inline double timeoutSeconds = 10.0;
    // Bodies longer than this are cut off (the answers this game reads are a few bytes).
    static inline size_t maxBodyBytes = 64;

    static std::shared_ptr<HttpRequest> Get(const std::string& url);
    // Joins the worker threads of finished requests and lets unfinished ones run out (at quit).
    static void WaitAll();
};

// Reads a body that must be an unsigned 32-bit decimal number: digits only, no sign, no spaces,
// no overflow. A trailing newline is tolerated.
bool ParseUnsigned32(const std::string& body, uint32_t& out);

}  // namespace engine
