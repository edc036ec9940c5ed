#pragma once
#include <optional>
#include <string>

namespace engine {

// What the game asks of the device: language, operating system, platform, reachability, URLs.
class DeviceInfo {
public:
    // English name of the system language ("French"), from the locale environment (the
    // browser's language on the web).
    static std::string systemLanguage();
    // The locale tag the language and number formats come from ("fr_FR"), from LC_ALL,
    // LC_MESSAGES or LANG; `localeOverride` when set (a replay sets the recorded one).
    static std::string systemLocale();
    static inline std::optional<std::string> localeOverride;
    // "<system> / API-<level> (<machine> <release>)". The desktop reports the notification API
    // level it supports (`apiLevel`), so features gated on a level work here too.
    static std::string operatingSystem();
    static std::string platform() { return "Linux"; }
    static inline int apiLevel = 33;

    // The desktop is taken as online unless a setting turns reachability off (tests do).
    static bool internetReachable() { return s_reachable; }
    static void SetInternetReachable(bool reachable) { s_reachable = reachable; }

    // Opens the URL in the system browser through SDL; only http(s) URLs are opened. Headless
    // runs (bots, soaks, tests) only log it: random presses must not start browsers.
    static bool OpenURL(const std::string& url);
    static inline bool launchBrowser = true;

private:
    static inline bool s_reachable = true;
};

}  // namespace engine
