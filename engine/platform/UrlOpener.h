#pragma once
#include <functional>
#include <string>

namespace engine {

// Opens web pages in the system's browser. Only absolute http and https addresses with a host
// are handed on; anything else (file:, javascript:, custom schemes, malformed text) is refused
// and logged, so a bad setting can never launch another handler.
class UrlOpener {
public:
    using Handler = std::function<bool(const std::string& url)>;

    // Whether `url` is an absolute http(s) address with a host and no whitespace or control
    // characters.
    static bool IsWebAddress(const std::string& url);
    // Opens the page; false when it was refused or the system could not open it.
    static bool OpenWebPage(const std::string& url);

    // Replaces the system opener (headless runs and tests record the calls instead of opening a
    // browser); an empty handler restores the system opener.
    static void SetHandler(Handler handler);

private:
    static inline Handler s_handler;
};

}  // namespace engine
