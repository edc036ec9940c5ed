#pragma once
#include <functional>
#include <string>

#include "engine/platform/JsonLines.h"

namespace engine {

// The social network SDK's app events. Here the SDK is a recorder: "social_events.jsonl" in the
// data folder holds one line per event sent.
class SocialEvents {
public:
    static void Initialize(const std::function<void()>& onInitialized);
    static bool isInitialized() { return s_initialized; }
    static void ActivateApp();
    static void LogAppEvent(const std::string& name, const nlohmann::json& parameters = nlohmann::json::object());

private:
    static JsonLines& Sink();
    static inline bool s_initialized = false;
};

}  // namespace engine
