/*
 * Reads locale and system details from the environment and the system, and hands web addresses to
 * the browser. The language name is looked up from the locale tag on each call, so an override of
 * the tag changes both.
 */
#include "engine/platform/DeviceInfo.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/Culture.h"

namespace engine {

std::string DeviceInfo::systemLocale() {
    if (localeOverride) return *localeOverride;
    const char* env = std::getenv("LC_ALL");
    // An empty variable counts as unset, so the search moves on to the next one.
    if (!env || !*env) env = std::getenv("LC_MESSAGES");
    if (!env || !*env) env = std::getenv("LANG");
    std::string tag = env && *env ? env : "en_US";
    // Turns "fr_FR.UTF-8@euro" into "fr_FR". It has to come before the next test, so that
    // "C.UTF-8" also becomes "en_US".
    tag = tag.substr(0, tag.find_first_of(".@"));
    if (tag == "C" || tag == "POSIX") tag = "en_US";
    return tag;
}

std::string DeviceInfo::systemLanguage() {
    const std::string name = Culture::EnglishLanguageName(systemLocale());
    return name.empty() ? "English" : name;
}

std::string DeviceInfo::operatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "Linux / API-" + std::to_string(apiLevel);
    // The release goes last: it may hold dashes, and readers split at the first one.
    return std::string(u.sysname) + " / API-" + std::to_string(apiLevel) + " (" + u.machine + " " + u.release + ")";
}

bool DeviceInfo::OpenURL(const std::string& url) {
    // The prefix test is case-sensitive and comes before the launchBrowser check, so a refused
    // address returns false in headless runs too.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Warning(Log::Str("not opening '", url, "': only web addresses are opened"));
        return false;
    }
    if (!launchBrowser) {
        Log::Info(Log::Str("would open '", url, "' (no browser in this run)"));
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning(Log::Str("cannot open '", url, "': ", SDL_GetError()));
        return false;
    }
    return true;
}

}  // namespace engine
