#include "engine/platform/Http.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

// The browser's fetch stands in for libcurl. Its callbacks run on the main thread between
// frames, so the request is filled there and the game's routine sees it done at its next poll.
namespace engine {

namespace {
struct Pending {
    std::shared_ptr<HttpRequest> request;
};
}  // namespace

class HttpWebAccess {
public:
    static void Finish(emscripten_fetch_t* fetch, bool ok) {
        auto* pending = static_cast<Pending*>(fetch->userData);
        HttpRequest& r = *pending->request;
        r.m_responseCode = ok ? fetch->status : 0;
        if (ok && fetch->data) r.m_body.assign(fetch->data, std::min<size_t>(fetch->numBytes, Http::maxBodyBytes));
        if (!ok) r.m_error = fetch->status ? "HTTP status " + std::to_string(fetch->status) : "no answer";
        Http::Finish(r);
        emscripten_fetch_close(fetch);
        delete pending;
    }
};

void Http::StartTransfer(const std::shared_ptr<HttpRequest>& request) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(timeoutSeconds * 1000.0);
    attr.userData = new Pending{request};
    attr.onsuccess = [](emscripten_fetch_t* f) { HttpWebAccess::Finish(f, f->status >= 200 && f->status < 600); };
    attr.onerror = [](emscripten_fetch_t* f) { HttpWebAccess::Finish(f, f->status != 0); };
    emscripten_fetch(&attr, request->m_url.c_str());
}

void Http::WaitAll() {}

}  // namespace engine
