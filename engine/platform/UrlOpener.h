#pragma once
#include <functional>
#include <string>

namespace engine {

// Opens web pages in the system browser. Only absolute http(s) addresses with a host and no
// spaces or control characters are opened; anything else is refused and logged. Without a
// display (headless runs, tests) no browser is started: the call logs and reports false.
class UrlOpener {
public:
    static bool Open(const std::string& url);
    static bool IsWebAddress(const std::string& url);

    // Replaces the system browser (tests, tools); receives only addresses that passed the check.
    static inline std::function<bool(const std::string&)> handler;
};

}  // namespace engine
