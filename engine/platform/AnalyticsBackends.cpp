/*
 * Records analytics events as JSON objects, one record per event. The public calls build a record,
 * Stamp adds the time since startup, and SinkFor finds the JsonLines object that appends it. The
 * SDK calls return early until Initialize has run, and again after Shutdown; the engine's own
 * events have no such gate.
 */
#include "engine/platform/AnalyticsBackends.h"

#include <map>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/platform/JsonLines.h"

namespace engine {

namespace {
// Keeps one sink per file name for the rest of the run. The full path is rebuilt on each call, so
// when the persistent data folder changes, the old sink is replaced and later events go to the new
// folder.
JsonLines& SinkFor(const char* file) {
    static std::map<std::string, std::unique_ptr<JsonLines>> sinks;
    const std::string path = Application::persistentDataPath() + "/" + file;
    auto& sink = sinks[file];
    if (!sink || sink->path() != path) sink = std::make_unique<JsonLines>(path);
    return *sink;
}

nlohmann::json Stamp(nlohmann::json record) {
    record["realtime"] = Time::realtimeSinceStartup();
    return record;
}
}  // namespace

void AnalyticsSdk::Initialize() { s_initialized = true; }

void AnalyticsSdk::DesignEvent(const std::string& name, std::optional<float> value) {
    if (!s_initialized) return;
    nlohmann::json record{{"type", "design"}, {"event", name}};
    if (value) record["value"] = *value;
    SinkFor("analytics_sdk.jsonl").Append(Stamp(record));
}

void AnalyticsSdk::ProgressionEvent(int status, const std::string& progression01, const std::string& progression02,
                                    std::optional<int> score) {
    if (!s_initialized) return;
    nlohmann::json record{{"type", "progression"}, {"status", status}, {"progression01", progression01},
                          {"progression02", progression02}};
    if (score) record["score"] = *score;
    SinkFor("analytics_sdk.jsonl").Append(Stamp(record));
}

void EngineAnalytics::CustomEvent(const std::string& name, const nlohmann::json& parameters) {
    SinkFor("analytics_engine.jsonl").Append(Stamp({{"event", name}, {"parameters", parameters}}));
}

}  // namespace engine
