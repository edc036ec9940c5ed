#pragma once
#include <string>
#include <string_view>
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
        bool operator==(const Pending&) const = default;
    };

    static void Schedule(double delaySeconds, const std::string& title, const std::string& text,
                         const std::string& icon = "app_icon");
    static void CancelAll();
    // The pending list on disk, or the newer one still waiting to be written. A file that cannot
    // be read as one is set aside with one log line.
    static std::vector<Pending> pending();
    // A write the disk refused (full, read-only) keeps the list in memory and logs one line for
    // the whole stretch of failures; RetryWrite tries it again (the application calls it every
    // few seconds while writeFailing is true).
    static bool writeFailing();
    static void RetryWrite();

    // The file's text for a list, and the list of a text: false when the text is not a JSON
    // array; entries that are not objects are skipped and fields of the wrong kind read as empty.
    static std::string Format(const std::vector<Pending>& list);
    static bool Parse(std::string_view text, std::vector<Pending>& out);

private:
    static void Write(const std::vector<Pending>& list);
};

}  // namespace engine
