// What every platform's HTTP shares: numbering, frame-locked delivery and replayed answers.
#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/platform/Http.h"

namespace engine {

// The request joins s_waiting before its transfer starts, so a quick answer cannot miss the next
// delivery. While replaying no transfer starts, and the request stays waiting until Answer is
// called with its number.
std::shared_ptr<HttpRequest> Http::Get(const std::string& url) {
    auto request = std::make_shared<HttpRequest>();
    request->m_url = url;
    request->m_number = s_nextNumber++;
    request->m_frame = s_deliveries;
    if (s_replaying || s_frameLocked.load(std::memory_order_relaxed)) s_waiting.push_back(request);
    if (!s_replaying) StartTransfer(request);
    return request;
}

// The result fields must be filled before this call: the release store pairs with the acquire load
// in transferFinished, so a thread that sees the flag also sees the fields.
void Http::Finish(HttpRequest& request) {
    request.m_finished.store(true, std::memory_order_release);
    if (!s_frameLocked.load(std::memory_order_acquire)) request.m_done.store(true, std::memory_order_release);
}

void Http::SetFrameLocked(bool locked) { s_frameLocked.store(locked, std::memory_order_release); }

void Http::SetReplaying(bool replaying) { s_replaying = replaying; }

void Http::SetAnswerFrames(uint64_t frames) { s_answerFrames = frames; }

namespace {
// Waits for a transfer that is due; the transfer's own timeout bounds the wait.
void AwaitTransfer(const HttpRequest& request) {
#ifndef __EMSCRIPTEN__
    while (!request.transferFinished()) std::this_thread::sleep_for(std::chrono::microseconds(200));
#else
    (void)request;
#endif
}
}  // namespace

void Http::DeliverFinished() {
    ++s_deliveries;
    if (s_replaying) return;
    std::vector<std::shared_ptr<HttpRequest>> due;
    std::erase_if(s_waiting, [&](const std::shared_ptr<HttpRequest>& r) {
        if (s_answerFrames > 0) {
            // A request made after delivery 5 with s_answerFrames at 3 is held back until
            // s_deliveries reaches 8.
            if (s_deliveries < r->m_frame + s_answerFrames) return false;
            AwaitTransfer(*r);
        }
        if (!r->transferFinished()) return false;
        due.push_back(r);
        return true;
    });
    // Callbacks run only after the sweep of s_waiting is over, because one that calls Get may add
    // to that vector. The order of `due` is the order of the requests.
    for (const auto& r : due) {
        r->m_done.store(true, std::memory_order_release);
        if (onDelivered) onDelivered(*r);
    }
}

bool Http::Answer(uint64_t number, long status, std::string body, std::string error) {
    const auto it =
        std::find_if(s_waiting.begin(), s_waiting.end(), [number](const auto& r) { return r->m_number == number; });
    if (it == s_waiting.end()) return false;
    // The copy keeps the request alive, since erasing drops the vector's reference and invalidates
    // `it`.
    const std::shared_ptr<HttpRequest> r = *it;
    s_waiting.erase(it);
    r->m_responseCode = status;
    r->m_body = std::move(body);
    r->m_error = std::move(error);
    r->m_finished.store(true, std::memory_order_release);
    r->m_done.store(true, std::memory_order_release);
    return true;
}

// The replaying and frame-locked switches are left as they are; only the queue, the counters and
// the answer delay go back to their starting values.
void Http::ResetDelivery() {
    s_waiting.clear();
    s_nextNumber = 0;
    s_deliveries = 0;
    s_answerFrames = 0;
}

}  // namespace engine
