/*
 * Keeps the pending notifications as one JSON array in the data folder. Each change rewrites the
 * whole list: Schedule reads it through pending, adds an entry and passes it to Write. When a
 * write fails, the list is held in s_unwritten and pending returns it in place of the file's
 * contents until a write succeeds.
 */
#include "engine/platform/LocalNotifications.h"

#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <type_traits>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

namespace {
constexpr size_t kMaxFileBytes = 1024 * 1024;
constexpr size_t kKeptCorruptFiles = 3;

std::string FilePath() { return Application::persistentDataPath() + "/notifications.json"; }

// The list the application last asked for while the disk refused it, with the file it belongs to.
struct Unwritten {
    std::string path;
    std::vector<LocalNotifications::Pending> list;
};
std::optional<Unwritten> s_unwritten;

// The path is compared because the held list belongs to one data folder; if the folder changes,
// the list must not appear in the new one.
bool Waiting(const std::string& path) { return s_unwritten && s_unwritten->path == path; }

std::string StringField(const nlohmann::json& n, const char* key) {
    auto it = n.find(key);
    return it != n.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A missing or unsuitable value gives zero. For the integer case, 1.5 gives 0, and so does an
// unsigned value above the type's maximum, which a plain conversion would wrap to a negative
// number.
template <typename T>
T NumberField(const nlohmann::json& n, const char* key) {
    auto it = n.find(key);
    if (it == n.end() || !it->is_number()) return T{};
    if constexpr (std::is_integral_v<T>) {
        // Only integers that fit; a float or a huge number is not a time stamp of ours.
        if (it->is_number_unsigned())
            return it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max()) ? it->get<T>() : T{};
        return it->is_number_integer() ? it->get<T>() : T{};
    } else {
        return it->get<T>();
    }
}
}  // namespace

std::string LocalNotifications::Format(const std::vector<Pending>& list) {
    nlohmann::json doc = nlohmann::json::array();
    for (const Pending& p : list)
        doc.push_back({{"title", p.title}, {"text", p.text}, {"icon", p.icon}, {"delaySeconds", p.delaySeconds},
                       {"fireAt", p.fireAtUnix}});
    // The replace handler swaps invalid UTF-8 in a title or text for a replacement character; the
    // default handler would throw.
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Returns false only when the text is not a JSON array. Parsing runs without exceptions, and a
// syntax error yields a discarded value that fails the array test. Elements that are not objects
// are skipped, while an object with missing or mistyped fields still becomes an entry with those
// fields empty or zero.
bool LocalNotifications::Parse(std::string_view text, std::vector<Pending>& out) {
    out.clear();
    const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!doc.is_array()) return false;
    for (const auto& n : doc) {
        if (!n.is_object()) continue;
        Pending p;
        p.title = StringField(n, "title");
        p.text = StringField(n, "text");
        p.icon = StringField(n, "icon");
        p.delaySeconds = NumberField<double>(n, "delaySeconds");
        p.fireAtUnix = NumberField<long long>(n, "fireAt");
        out.push_back(std::move(p));
    }
    return true;
}

std::vector<LocalNotifications::Pending> LocalNotifications::pending() {
    std::vector<Pending> list;
    const std::string path = FilePath();
    if (Waiting(path)) return s_unwritten->list;  // newer than the file
    std::error_code ec;
    // A missing file means an empty list, not an error, so nothing is set aside or logged.
    if (!std::filesystem::exists(path, ec)) return list;
    std::vector<uint8_t> bytes;
    std::string error;
    bool ok = AtomicFile::Read(path, kMaxFileBytes, bytes, &error);
    if (ok && !Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), list)) {
        ok = false;
        error = path + " is not a list of notifications";
    }
    if (ok) return list;
    std::string asideError;
    // Moving the file away lets the next Write start a new one without replacing the contents that
    // could not be loaded.
    const bool aside = AtomicFile::SetAside(path, kKeptCorruptFiles, &asideError);
    Log::Error(Log::Str("notifications not loaded (", error, "); ", aside ? "set aside" : asideError));
    return {};
}

void LocalNotifications::Write(const std::vector<Pending>& list) {
    const std::string path = FilePath();
    std::string error;
    if (AtomicFile::Write(path, Format(list), &error)) {
        if (Waiting(path)) Log::Info("notifications: the pending list is written again");
        s_unwritten.reset();
        return;
    }
    // One line for a whole stretch of failures; the list waits in memory for RetryWrite.
    if (!Waiting(path)) Log::Warning(Log::Str("notifications: cannot write the pending list (", error, ")"));
    // A later failure replaces the held list, so the newest request is the one retried.
    s_unwritten = {path, list};
}

bool LocalNotifications::writeFailing() { return Waiting(FilePath()); }

void LocalNotifications::RetryWrite() {
    if (!Waiting(FilePath())) return;
    // Copied because Write resets or replaces s_unwritten while it still has a reference to its
    // argument.
    const std::vector<Pending> list = s_unwritten->list;
    Write(list);
}

void LocalNotifications::Schedule(double delaySeconds, const std::string& title, const std::string& text,
                                  const std::string& icon) {
    std::vector<Pending> list = pending();
    // The due time is stored in whole seconds, with the fraction dropped: a clock at 1700000000
    // and a delay of 90.5 give 1700000090.
    list.push_back({title, text, icon, delaySeconds, static_cast<long long>(std::time(nullptr) + delaySeconds)});
    Write(list);
    Log::Info(Log::Str("notification scheduled in ", delaySeconds, " s: ", title));
}

// Writes an empty array and leaves the file in place. If that fails, the empty list is held like
// any other, so pending reports nothing even though the file still has the old entries.
void LocalNotifications::CancelAll() { Write({}); }

}  // namespace engine
