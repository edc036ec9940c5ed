#pragma once
#include <string>
#include <string_view>

namespace engine {

// The key-value preference store: integers, floats and strings by key, kept in one JSON file in
// the data folder ("prefs.json" under Application::persistentDataPath() unless SetFilePath names
// another). Values live in memory; Save writes them to disk atomically. A file that does not parse
// gives an empty store and one log line. Reading a key stored with another type gives the default.
class PlayerPrefs {
public:
    static constexpr const char* fileName = "prefs.json";

    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the store to its file; false (and logged) when that fails.
    static bool Save();

    // Uses `path` from now on (an empty path returns to the data folder's file) and reloads.
    static void SetFilePath(const std::string& path);
    static std::string filePath();
    // Replaces the store with the entries of a JSON text; false (store emptied) when it does not
    // parse as an object. Entries of other kinds than number or string are ignored.
    static bool Parse(std::string_view json);
};

}  // namespace engine
