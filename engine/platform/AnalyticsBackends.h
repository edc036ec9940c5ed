#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

// The analytics SDK: design events (optionally with a value) and progression events. It records
// to "analytics_sdk.jsonl" in the data folder once initialised; before that events are dropped.
class AnalyticsSdk {
public:
    static void Initialize();
    static bool isInitialized() { return s_initialized; }
    static void Shutdown() { s_initialized = false; }
    static void DesignEvent(const std::string& name, std::optional<float> value = std::nullopt);
    static void ProgressionEvent(int status, const std::string& progression01, const std::string& progression02,
                                 std::optional<int> score);

private:
    static inline bool s_initialized = false;
};

// The engine's own analytics service: custom events with an optional parameter object, always
// available; recorded to "analytics_engine.jsonl" in the data folder.
class EngineAnalytics {
public:
    static void CustomEvent(const std::string& name, const nlohmann::json& parameters = nlohmann::json::object());
};

}  // namespace engine
