/*
 * Sends events straight to the back ends, holding no state of its own. The social back end is
 * reached only through SocialReady, while the value overloads share one path that packs the value
 * as JSON.
 */
#include "AnalyticsManager.h"

#include <nlohmann/json.hpp>

#include "ApplicationManager.h"
#include "engine/platform/AnalyticsBackends.h"
#include "engine/platform/SocialEvents.h"

namespace Game {

namespace {
// Visiting the variant keeps the held type, so an int stays a JSON integer and a string stays a
// string.
nlohmann::json ToJson(const AnalyticsManager::Value& value) {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}
}  // namespace

// The switch in the configuration comes first, so the social SDK is not asked anything when it is
// turned off or no ApplicationManager exists.
bool AnalyticsManager::SocialReady() {
    return ApplicationManager::isSocialEventsEnabled() && engine::SocialEvents::isInitialized();
}

void AnalyticsManager::NewDesignEvent(const std::string& eventName, bool useEngineAnalytics, bool useSocialEvents,
                                      bool useAnalyticsSdk, bool /*useOtherService*/) {
    if (useAnalyticsSdk) engine::AnalyticsSdk::DesignEvent(eventName);
    if (useEngineAnalytics) engine::EngineAnalytics::CustomEvent(eventName);
    if (useSocialEvents && SocialReady()) engine::SocialEvents::LogAppEvent(eventName);
}

// The analytics SDK gets the bare number here; the named overload then serves the other two back
// ends and leaves that SDK alone, so it receives the event once.
void AnalyticsManager::NewDesignEvent(const std::string& eventName, float value, bool useSocialEvents) {
    engine::AnalyticsSdk::DesignEvent(eventName, value);
    NewDesignEvent(eventName, "value", value, useSocialEvents);
}

void AnalyticsManager::NewDesignEvent(const std::string& eventName, const std::string& valueName, const Value& value,
                                      bool useSocialEvents) {
    // One name and value pair makes a JSON object: "score" with 12 becomes {"score":12}.
    const nlohmann::json parameters{{valueName, ToJson(value)}};
    engine::EngineAnalytics::CustomEvent(eventName, parameters);
    if (useSocialEvents && SocialReady()) engine::SocialEvents::LogAppEvent(eventName, parameters);
}

// The enum's number is what the SDK receives, so Complete goes out as 2 and renumbering the enum
// would change the events. A Start carries no score, and the argument is ignored.
void AnalyticsManager::NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                           const std::string& progression02, int score) {
    const int code = static_cast<int>(status);
    if (status == ProgressionStatus::Start)
        engine::AnalyticsSdk::ProgressionEvent(code, progression01, progression02, std::nullopt);
    else
        engine::AnalyticsSdk::ProgressionEvent(code, progression01, progression02, score);
}

}  // namespace Game
