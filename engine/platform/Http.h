#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    // Requests are numbered from 0 in the order they are made.
    uint64_t number() const { return m_number; }
    const std::string& url() const { return m_url; }
    // Whether the transfer is over (on any thread); the game waits for isDone.
    bool transferFinished() const { return m_finished.load(std::memory_order_acquire); }

private:
    friend class Http;
    friend class HttpWebAccess;
    long m_responseCode = 0;
    std::string m_body;
    std::string m_error;
    std::string m_url;
    uint64_t m_number = 0;
    uint64_t m_frame = 0;                 // the delivery frame in which it was made
    std::atomic<bool> m_finished{false};  // the transfer is over
    std::atomic<bool> m_done{false};      // the game may see it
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

    // Frame-locked answers (the runner sets this): a finished request turns done only when
    // DeliverFinished runs at the start of the next frame, so the frame in which an answer reaches
    // the game does not depend on thread timing and can be recorded.
    static void SetFrameLocked(bool locked);
    // On the virtual clock (the runner sets this): every answer reaches the game exactly this many
    // frames after its request, the frame loop waiting for a transfer that is not over by then, so
    // a run on a fixed step is the same however loaded the machine or slow the service. 0: answers
    // come in the first frame after they arrive. The browser cannot wait, so there it only delays.
    static void SetAnswerFrames(uint64_t frames);
    // Makes the finished requests done, in the order they were made, telling `onDelivered`.
    // Runs once at the start of every frame.
    static void DeliverFinished();
    static inline std::function<void(const HttpRequest&)> onDelivered;
    // Replaying: requests reach no network; each waits for its recorded answer through Answer.
    static void SetReplaying(bool replaying);
    // Gives the waiting request with this number its answer; false when no such request waits.
    static bool Answer(uint64_t number, long status, std::string body, std::string error);
    // Forgets waiting requests and the numbering (between runs in one process).
    static void ResetDelivery();

    // Called by the platform's transfer once it has filled the request (on any thread).
    static void Finish(HttpRequest& request);

private:
    // The platform's transfer (libcurl on a worker thread, or the browser's fetch).
    static void StartTransfer(const std::shared_ptr<HttpRequest>& request);

    static inline std::atomic<bool> s_frameLocked{false};
    static inline bool s_replaying = false;
    static inline uint64_t s_nextNumber = 0;
    static inline uint64_t s_answerFrames = 0;
    static inline uint64_t s_deliveries = 0;  // frames delivered so far
    static inline std::vector<std::shared_ptr<HttpRequest>> s_waiting;
};

// Reads a body that must be an unsigned 32-bit decimal number: digits only, no sign, no spaces,
// no overflow. A trailing newline is tolerated.
bool ParseUnsigned32(const std::string& body, uint32_t& out);

}  // namespace engine
