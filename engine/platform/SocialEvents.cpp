/*
 * Appends app events as JSON records to a file in the data folder, dropping them with a warning
 * until Initialize has run.
 */
#include "engine/platform/SocialEvents.h"

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

JsonLines& SocialEvents::Sink() {
    static std::unique_ptr<JsonLines> sink;
    const std::string path = Application::persistentDataPath() + "/social_events.jsonl";
    // Rebuilt when the data folder changes, which invalidates references returned earlier.
    if (!sink || sink->path() != path) sink = std::make_unique<JsonLines>(path);
    return *sink;
}

void SocialEvents::Initialize(const std::function<void()>& onInitialized) {
    // Set before the callback, so the callback can already log events.
    s_initialized = true;
    if (onInitialized) onInitialized();
}

void SocialEvents::ActivateApp() { LogAppEvent("app_activated"); }

void SocialEvents::LogAppEvent(const std::string& name, const nlohmann::json& parameters) {
    if (!s_initialized) {
        Log::Warning(Log::Str("social event '", name, "' dropped: the SDK is not initialised"));
        return;
    }
    Sink().Append({{"event", name}, {"parameters", parameters}});
}

}  // namespace engine
