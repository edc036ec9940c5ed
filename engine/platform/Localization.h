#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

// Translated terms by language, loaded from a JSON object {"English": {"term": "text"}, ...}.
// Texts may hold "{[NAME]}" parameters filled by registered parameter sources.
class Localization {
public:
    static bool LoadFile(const std::string& path, std::string& error);
    static bool LoadText(const std::string& text, std::string& error);

    static const std::string& currentLanguage() { return s_current; }
    static bool SetCurrentLanguage(const std::string& language);
    static bool HasLanguage(const std::string& language);
    static std::vector<std::string> languages();

    // The term's text in the current language, else in English, else the term itself.
    static std::string GetTranslation(const std::string& term);

    using ParameterSource = std::function<bool(const std::string& name, std::string& value)>;
    static void AddParameterSource(const void* owner, ParameterSource source);
    static void RemoveParameterSources(const void* owner);

private:
    static std::string ApplyParameters(std::string text);

    static inline std::map<std::string, std::map<std::string, std::string>> s_terms;
    static inline std::string s_current = "English";
    static inline std::vector<std::pair<const void*, ParameterSource>> s_sources;
};

}  // namespace engine
