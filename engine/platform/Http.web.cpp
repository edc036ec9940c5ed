#include "engine/platform/Http.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "engine/core/Log.h"

// The browser's fetch stands in for libcurl. The page may answer in its own way
// (Module.httpGet: the time-stamp service falls back to its host's clock there); its answers
// arrive on the main thread between frames, so the request is filled there and the game's
// routine sees it done at its next poll.
namespace engine {

namespace {
std::map<int, std::shared_ptr<HttpRequest>>& InFlight() {
    static auto* requests = new std::map<int, std::shared_ptr<HttpRequest>>();
    return *requests;
}
int s_nextId = 0;
}  // namespace

class HttpWebAccess {
public:
    static void Finish(int id, int status, char* body, char* error) {
        const auto it = InFlight().find(id);
        if (it != InFlight().end()) {
            HttpRequest& r = *it->second;
            r.m_responseCode = status;
            if (body) r.m_body.assign(body, std::min<size_t>(std::strlen(body), Http::maxBodyBytes));
            if (status == 0) r.m_error = error && *error ? error : "no answer";
            Http::Finish(r);
            InFlight().erase(it);
        }
        std::free(body);
        std::free(error);
    }
};

extern "C" EMSCRIPTEN_KEEPALIVE void planetee_http_done(int id, int status, char* body, char* error) {
    HttpWebAccess::Finish(id, status, body, error);
}

// The request in JavaScript (written without arrow functions: emscripten's optimiser reads this
// code with an older parser).
EM_JS(void, planetee_http_get, (const char* url, int id, int timeoutMs), {
    var address = UTF8ToString(url);
    var controller = typeof AbortController === "function" ? new AbortController() : null;
    var timer = setTimeout(function() {
        if (controller) controller.abort();
    }, timeoutMs);
    var get = Module["httpGet"] || function(u, signal) {
        return fetch(u, {signal : signal}).then(function(r) {
            return r.text().then(function(text) { return {status : r.status, text : text}; });
        });
    };
    Promise.resolve()
        .then(function() { return get(address, controller ? controller.signal : undefined); })
        .catch(function(e) { return {status : 0, text : "", error : String(e)}; })
        .then(function(answer) {
            clearTimeout(timer);
            _planetee_http_done(id, answer.status | 0, stringToNewUTF8(answer.text || ""),
                                stringToNewUTF8(answer.error || ""));
        });
});

void Http::StartTransfer(const std::shared_ptr<HttpRequest>& request) {
    const int id = ++s_nextId;
    InFlight()[id] = request;
    planetee_http_get(request->m_url.c_str(), id, static_cast<int>(timeoutSeconds * 1000.0));
}

void Http::WaitAll() {}

}  // namespace engine
