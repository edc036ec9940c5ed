/*
 * Keeps the preferences as one JSON object in memory, held in a single static store that the
 * methods share. Getters, setters and deletions reach it through Values(), which loads the file on
 * first use and again when the path changes; loading hands the file's bytes to Parse, which fills
 * that same store. Setters and deletions change memory only. Save turns the object into text and
 * writes it, unless that text is what it last wrote there.
 */
#include "engine/platform/PlayerPrefs.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

namespace {

constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;
constexpr size_t kKeptCorruptFiles = 3;

struct Store {
    nlohmann::json values = nlohmann::json::object();
    std::string explicitPath;
    std::string loadedPath;
    bool loaded = false;
    // Set by a refused write and cleared by the next successful one; Save logs only when this
    // changes.
    bool saveFailing = false;
    // What the last save wrote, and where: saving the same text again leaves the file alone.
    std::string writtenText;
    std::string writtenPath;
};

Store& TheStore() {
    static Store store;
    return store;
}

std::string CurrentPath() {
    const Store& s = TheStore();
    if (!s.explicitPath.empty()) return s.explicitPath;
    return (std::filesystem::path(Application::persistentDataPath()) / PlayerPrefs::fileName).string();
}

// Marks the store loaded before reading, so a missing or bad file leaves an empty store that is
// not read again on each access. Clearing the written text and path makes the next Save write the
// file.
void LoadFrom(const std::string& path) {
    Store& s = TheStore();
    s.values = nlohmann::json::object();
    s.loadedPath = path;
    s.loaded = true;
    s.writtenText.clear();
    s.writtenPath.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::vector<uint8_t> bytes;
    std::string error;
    bool ok = AtomicFile::Read(path, kMaxFileBytes, bytes, &error);
    if (ok && !PlayerPrefs::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        ok = false;
        error = path + " does not parse";
    }
    if (ok) return;
    // Kept aside rather than overwritten by the next save, so nothing is lost for good.
    std::string asideError;
    const bool aside = AtomicFile::SetAside(path, kKeptCorruptFiles, &asideError);
    Log::Error(Log::Str("preferences not loaded (", error, "); ", aside ? "set aside" : asideError,
                        ", starting from empty preferences"));
}

// The store, loaded from the current file (again when the data folder changed).
nlohmann::json& Values() {
    Store& s = TheStore();
    const std::string path = CurrentPath();
    // A changed path replaces the values in memory, unsaved changes included.
    if (!s.loaded || s.loadedPath != path) LoadFrom(path);
    return s.values;
}

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) { Values()[key] = value; }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    const nlohmann::json& v = Values();
    auto it = v.find(key);
    // Integers only: SetFloat(key, 3) stores 3.0, which gives the default here.
    return it != v.end() && it->is_number_integer() ? it->get<int>() : defaultValue;
}

// Widening to double is exact, so GetFloat's narrowing returns the same float.
void PlayerPrefs::SetFloat(const std::string& key, float value) { Values()[key] = static_cast<double>(value); }

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    const nlohmann::json& v = Values();
    auto it = v.find(key);
    return it != v.end() && it->is_number_float() ? static_cast<float>(it->get<double>()) : defaultValue;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Values()[key] = value; }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const nlohmann::json& v = Values();
    auto it = v.find(key);
    return it != v.end() && it->is_string() ? it->get<std::string>() : defaultValue;
}

bool PlayerPrefs::HasKey(const std::string& key) { return Values().contains(key); }

void PlayerPrefs::DeleteKey(const std::string& key) { Values().erase(key); }

void PlayerPrefs::DeleteAll() { Values() = nlohmann::json::object(); }

bool PlayerPrefs::Save() {
    // The replace handler writes invalid UTF-8 as U+FFFD, where the default handler would throw.
    // The object keeps its keys sorted, so equal values give equal text for the comparison below.
    const std::string text = Values().dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    const std::string path = CurrentPath();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string error;
    Store& s = TheStore();
    // After a failure the write is tried even for unchanged text, and a file deleted since the
    // last save is written again.
    if (!s.saveFailing && path == s.writtenPath && text == s.writtenText && std::filesystem::exists(path, ec))
        return true;
    if (!AtomicFile::Write(path, text, &error)) {
        // One line per stretch of failures: the game retries every few seconds.
        if (!s.saveFailing) Log::Error(Log::Str("preferences not saved (", error, "); the file on disk is kept"));
        s.saveFailing = true;
        return false;
    }
    if (s.saveFailing) Log::Info("preferences saved again");
    s.saveFailing = false;
    s.writtenText = text;
    s.writtenPath = path;
    return true;
}

void PlayerPrefs::SetFilePath(const std::string& path) {
    TheStore().explicitPath = path;
    LoadFrom(CurrentPath());
}

std::string PlayerPrefs::filePath() { return CurrentPath(); }

bool PlayerPrefs::Parse(std::string_view json) {
    Store& s = TheStore();
    s.values = nlohmann::json::object();
    // The last argument turns exceptions off, so bad text comes back as a discarded value; the
    // store is already empty by then.
    nlohmann::json parsed = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return false;
    for (auto& [key, value] : parsed.items()) {
        // {"a": 1, "b": true} keeps only "a", so the next write drops "b" from the file.
        if (value.is_number() || value.is_string()) s.values[key] = std::move(value);
    }
    return true;
}

}  // namespace engine
