/*
 * Runs each HTTP GET as a blocking libcurl transfer on its own thread. StartTransfer copies the
 * settings and starts a worker; Perform fills the worker's local results, which are moved into the
 * request before Finish publishes them. The worker list is shared under a mutex and swept at each
 * new request, while quitting goes through Retire.
 */
#include "engine/platform/Http.h"

#include <curl/curl.h>

#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct Transfer {
    std::string* body;
    size_t limit;
};

// With a limit of 64 and 60 bytes held, a chunk of 10 leaves room for 4: those 4 are appended and
// 0 is returned, which libcurl reports as CURLE_WRITE_ERROR.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    const size_t room = t->limit > t->body->size() ? t->limit - t->body->size() : 0;
    t->body->append(data, std::min(n, room));
    // Returning less than n aborts the transfer once the limit is passed.
    return n <= room ? n : 0;
}

std::once_flag g_curlInit;
std::mutex g_threadsMutex;
using Worker = std::pair<std::thread, std::shared_ptr<HttpRequest>>;

// Finished workers are joined; a worker still waiting for a silent server is left to run out on
// its own (it owns everything it touches), so neither quitting nor exit waits for the timeout.
void Retire(std::vector<Worker>& workers) {
    for (auto& [thread, request] : workers) {
        if (!thread.joinable()) continue;
        if (request->transferFinished())
            thread.join();
        else
            thread.detach();
    }
    workers.clear();
}

// Worker threads with their requests; finished ones are joined at the next request.
struct Workers {
    std::vector<Worker> list;
    ~Workers() { Retire(list); }
} g_threads;

void Perform(const std::string& url, double timeout, size_t limit, long& code, std::string& body, std::string& error) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        error = "curl_easy_init failed";
        return;
    }
    Transfer transfer{&body, limit};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    // Keeps libcurl from using signals for its timeouts, which is not thread-safe with several
    // workers.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout * 1000.0));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout * 1000.0));
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    const CURLcode rc = curl_easy_perform(curl);
    // A body over the limit still counts as an answer: the status code and the first `limit` bytes
    // are kept, with an error text beside them. Other failures give code 0.
    if (rc == CURLE_OK || rc == CURLE_WRITE_ERROR) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
        if (rc == CURLE_WRITE_ERROR) error = "body longer than the limit";
    } else {
        code = 0;
        error = curl_easy_strerror(rc);
    }
    curl_easy_cleanup(curl);
}
}  // namespace

void Http::StartTransfer(const std::shared_ptr<HttpRequest>& request) {
    // Global set-up must be over before a worker makes its first handle, and must not run on two
    // threads at once.
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    const std::string url = request->m_url;
    const double timeout = timeoutSeconds;
    const size_t limit = maxBodyBytes;
    std::lock_guard lock(g_threadsMutex);
    // Joining under the lock is short, because a worker marks its request finished as its last
    // step.
    std::erase_if(g_threads.list, [](auto& entry) {
        if (!entry.second->transferFinished()) return false;
        entry.first.join();
        return true;
    });
    // Capturing the shared pointer keeps the request alive even if the caller drops it or the
    // thread is detached.
    std::thread worker([url, timeout, limit, request] {
        long code = 0;
        std::string body, error;
        Perform(url, timeout, limit, code, body, error);
        request->m_responseCode = code;
        request->m_body = std::move(body);
        request->m_error = std::move(error);
        Finish(*request);
    });
    g_threads.list.emplace_back(std::move(worker), request);
}

void Http::WaitAll() {
    // The list is swapped out so that joining happens without holding the mutex.
    std::vector<Worker> workers;
    {
        std::lock_guard lock(g_threadsMutex);
        workers.swap(g_threads.list);
    }
    Retire(workers);
}

}  // namespace engine
