#pragma once
#include <string>
#include <variant>

namespace Game {

// Fans gameplay and monetisation events out to the analytics SDK, the engine's analytics service
// and the social SDK's app events; each call chooses its back ends.
class AnalyticsManager {
public:
    enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3, Quit = 4, Skip = 5 };
    using Value = std::variant<std::string, int, float, double>;

    static void NewDesignEvent(const std::string& eventName, bool useEngineAnalytics, bool useSocialEvents,
                               bool useAnalyticsSdk, bool useOtherService);
    static void NewDesignEvent(const std::string& eventName, float value, bool useSocialEvents);
    static void NewDesignEvent(const std::string& eventName, const std::string& valueName, const Value& value,
                               bool useSocialEvents);
    static void NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                    const std::string& progression02, int score);

private:
    static bool SocialReady();
};

}  // namespace Game
