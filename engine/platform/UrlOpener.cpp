/*
 * Accepts an address only if it is absolute http or https, then hands it on to be opened.
 * OpenWebPage runs IsWebAddress first, so a handler gets only addresses that passed every check.
 * The handler is shared static state: while one is set it replaces the DeviceInfo call, and its
 * result becomes the caller's.
 */
#include "engine/platform/UrlOpener.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"

namespace engine {

namespace {
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    // The size check above keeps std::equal inside text. The casts matter because std::tolower is
    // undefined for negative char values.
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}
}  // namespace

bool UrlOpener::IsWebAddress(const std::string& url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    // A host must follow the scheme: at least one character before the path, query or port.
    const size_t hostEnd = url.find_first_of("/?#:", rest);
    const size_t hostLength = (hostEnd == std::string::npos ? url.size() : hostEnd) - rest;
    if (hostLength == 0) return false;
    // No user information ("http://good.example@evil.example/"): an '@' inside the authority.
    const size_t authorityEnd = url.find_first_of("/?#", rest);
    const size_t at = url.find('@', rest);
    return at == std::string::npos || (authorityEnd != std::string::npos && at > authorityEnd);
}

bool UrlOpener::OpenWebPage(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("UrlOpener: refused to open a non-web address");
        return false;
    }
    if (s_handler) return s_handler(url);
    return DeviceInfo::OpenURL(url);
}

void UrlOpener::SetHandler(Handler handler) { s_handler = std::move(handler); }

}  // namespace engine
