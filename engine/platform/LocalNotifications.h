#pragma once
#include <string>
#include <vector>

namespace engine {

// Local notifications of the application. The desktop has no notification centre, so pending
// notifications are kept in "notifications.json" in the data folder, where tools and tests read them.
class LocalNotifications {
public:
    struct Pending {
        std::string title;
        std::string text;
        std::string icon;
        double delaySeconds = 0.0;
        long long fireAtUnix = 0;  // device clock, for the record only
    };

    static void Schedule(double delaySeconds, const std::string& title, const std::string& text,
                         const std::string& icon = "app_icon");
    static void CancelAll();
    static std::vector<Pending> pending();

private:
    static void Write(const std::vector<Pending>& list);
};

}  // namespace engine
