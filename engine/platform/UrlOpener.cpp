#include "engine/platform/UrlOpener.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace engine {

namespace {
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return std::tolower(static_cast<unsigned char>(t)) == p; });
}
}  // namespace

bool UrlOpener::IsWebAddress(const std::string& url) {
    size_t hostStart = 0;
    if (StartsWithNoCase(url, "https://"))
        hostStart = 8;
    else if (StartsWithNoCase(url, "http://"))
        hostStart = 7;
    else
        return false;
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    const size_t hostEnd = url.find_first_of("/?#", hostStart);
    const std::string host = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    return !host.empty() && host.find('@') == std::string::npos && host.front() != ':' && host.front() != '.';
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning(Log::Str("not opening '", url, "': not a web address"));
        return false;
    }
    if (handler) return handler(url);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        Log::Info(Log::Str("no display: not opening '", url, "'"));
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning(Log::Str("cannot open '", url, "': ", SDL_GetError()));
        return false;
    }
    return true;
}

}  // namespace engine
