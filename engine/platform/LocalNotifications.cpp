#include "engine/platform/LocalNotifications.h"

#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

namespace {
std::string FilePath() { return Application::persistentDataPath() + "/notifications.json"; }
}  // namespace

std::vector<LocalNotifications::Pending> LocalNotifications::pending() {
    std::vector<Pending> list;
    std::ifstream in(FilePath());
    if (!in) return list;
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_array()) return list;
    for (const auto& n : doc) {
        if (!n.is_object()) continue;
        Pending p;
        p.title = n.value("title", "");
        p.text = n.value("text", "");
        p.icon = n.value("icon", "");
        p.delaySeconds = n.value("delaySeconds", 0.0);
        p.fireAtUnix = n.value("fireAt", 0LL);
        list.push_back(p);
    }
    return list;
}

void LocalNotifications::Write(const std::vector<Pending>& list) {
    nlohmann::json doc = nlohmann::json::array();
    for (const Pending& p : list)
        doc.push_back({{"title", p.title}, {"text", p.text}, {"icon", p.icon}, {"delaySeconds", p.delaySeconds},
                       {"fireAt", p.fireAtUnix}});
    if (!AtomicFile::Write(FilePath(), std::string_view(doc.dump(2))))
        Log::Warning("notifications: cannot write the pending list");
}

void LocalNotifications::Schedule(double delaySeconds, const std::string& title, const std::string& text,
                                  const std::string& icon) {
    std::vector<Pending> list = pending();
    list.push_back({title, text, icon, delaySeconds, static_cast<long long>(std::time(nullptr) + delaySeconds)});
    Write(list);
    Log::Info(Log::Str("notification scheduled in ", delaySeconds, " s: ", title));
}

void LocalNotifications::CancelAll() { Write({}); }

}  // namespace engine
