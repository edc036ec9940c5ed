/*
 * Keeps a table of announced files keyed by normalized path, together with a running count of
 * those that have not arrived. Announcing adds an entry and arrival settles it, while a request
 * for a pending file raises one shared flag that the next poll reads and clears. The count must
 * match the unarrived entries, because the pending checks return early when it is zero.
 */
#include "engine/core/LateFiles.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct Announced {
    int width = 0;
    int height = 0;
    bool arrived = false;
    bool wanted = false;  // logged once
};

// Allocated once and not freed, so the table stays usable while other static objects are destroyed
// at exit.
std::map<std::string, Announced>& Files() {
    static auto* files = new std::map<std::string, Announced>();
    return *files;
}
bool s_wanted = false;
int s_pending = 0;

// Normalization is purely textual: "a/../b.png" and "b.png" give one key, but symbolic links are
// not resolved.
std::string Key(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    if (ec) p = path;
    return p.lexically_normal().generic_string();
}
}  // namespace

void LateFiles::Announce(const std::string& path, int width, int height) {
    auto [it, added] = Files().try_emplace(Key(path));
    // Re-announcing a pending file must not count it twice; one that had arrived becomes pending
    // again and is counted anew.
    if (added || it->second.arrived) ++s_pending;
    it->second = Announced{width, height, false};
}

bool LateFiles::AnnounceList(const std::string& listPath) {
    std::ifstream in(listPath);
    if (!in) return false;
    // With exceptions off, malformed JSON yields a discarded value, which the object check below
    // rejects.
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (!root.is_object()) {
        Log::Error(Log::Str("late files: ", listPath, " is not a JSON object"));
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(listPath).parent_path();
    for (const auto& [name, size] : root.items()) {
        std::filesystem::path path(name);
        if (!path.is_absolute()) path = folder / path;
        int w = 0, h = 0;
        if (size.is_array() && size.size() == 2 && size[0].is_number_integer() && size[1].is_number_integer()) {
            w = size[0].get<int>();
            h = size[1].get<int>();
        }
        Announce(path.string(), w, h);
    }
    return true;
}

void LateFiles::Arrived(const std::string& path) {
    const auto it = Files().find(Key(path));
    if (it == Files().end() || it->second.arrived) return;
    it->second.arrived = true;
    --s_pending;
}

bool LateFiles::IsPending(const std::string& path) {
    if (s_pending == 0) return false;
    const auto it = Files().find(Key(path));
    return it != Files().end() && !it->second.arrived;
}

bool LateFiles::ImageSize(const std::string& path, int& width, int& height) {
    const auto it = Files().find(Key(path));
    if (it == Files().end() || it->second.width <= 0 || it->second.height <= 0) return false;
    width = it->second.width;
    height = it->second.height;
    return true;
}

void LateFiles::Want(const std::string& path) {
    if (s_pending == 0) return;
    const auto it = Files().find(Key(path));
    if (it == Files().end() || it->second.arrived) return;
    // Set on repeated requests too, since TakeWanted may have cleared it; the log line alone is
    // limited to one per announcement.
    s_wanted = true;
    if (!it->second.wanted) Log::Info(Log::Str("late files: waiting for ", it->first));
    it->second.wanted = true;
}

bool LateFiles::TakeWanted() {
    const bool wanted = s_wanted;
    s_wanted = false;
    return wanted;
}

int LateFiles::pendingCount() { return s_pending; }

void LateFiles::Clear() {
    Files().clear();
    s_wanted = false;
    s_pending = 0;
}

}  // namespace engine
