/*
 * Loading fills one static table of terms by language, and lookups read it through the current
 * language with English as the fallback. Each text found then passes through ApplyParameters,
 * which asks the registered sources for values at lookup time, so a changed value shows on the
 * next call. Owners are only compared by address and are the key for removing their sources.
 */
#include "engine/platform/Localization.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

bool Localization::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (!LoadText(buffer.str(), error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool Localization::LoadText(const std::string& text, std::string& error) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "expected an object of languages";
        return false;
    }
    // Built aside and moved in at the end, so a bad document leaves the loaded terms as they were.
    std::map<std::string, std::map<std::string, std::string>> terms;
    for (const auto& [language, table] : doc.items()) {
        if (!table.is_object()) {
            error = "\"" + language + "\" must be an object of terms";
            return false;
        }
        for (const auto& [term, value] : table.items()) {
            if (!value.is_string()) {
                error = "\"" + language + "." + term + "\" must be a string";
                return false;
            }
            // The language's entry is created by its first term, so a language with an empty
            // object is not listed and cannot be selected.
            terms[language][term] = value.get<std::string>();
        }
    }
    s_terms = std::move(terms);
    return true;
}

bool Localization::SetCurrentLanguage(const std::string& language) {
    if (!HasLanguage(language)) return false;
    s_current = language;
    return true;
}

bool Localization::HasLanguage(const std::string& language) { return s_terms.count(language) != 0; }

std::vector<std::string> Localization::languages() {
    std::vector<std::string> out;
    for (const auto& [name, table] : s_terms) out.push_back(name);
    return out;
}

std::string Localization::GetTranslation(const std::string& term) {
    for (const std::string& language : {s_current, std::string("English")}) {
        auto lang = s_terms.find(language);
        if (lang == s_terms.end()) continue;
        auto it = lang->second.find(term);
        if (it != lang->second.end()) return ApplyParameters(it->second);
    }
    return term;
}

void Localization::AddParameterSource(const void* owner, ParameterSource source) {
    s_sources.emplace_back(owner, std::move(source));
}

void Localization::RemoveParameterSources(const void* owner) {
    std::erase_if(s_sources, [&](const auto& s) { return s.first == owner; });
}

// In "Hi {[NAME]}!" pos is 3 and end is 9, so the name is the 4 characters from 5. With the value
// "Bo", 8 characters are replaced and the search goes on at 5.
std::string Localization::ApplyParameters(std::string text) {
    size_t pos = 0;
    while ((pos = text.find("{[", pos)) != std::string::npos) {
        const size_t end = text.find("]}", pos + 2);
        if (end == std::string::npos) break;
        const std::string name = text.substr(pos + 2, end - pos - 2);
        std::string value;
        bool found = false;
        // Sources are asked in the order they were added, and the first to return true wins.
        for (const auto& [owner, source] : s_sources)
            if (source(name, value)) {
                found = true;
                break;
            }
        if (!found) {
            // An unknown parameter stays in the text as written.
            pos = end + 2;
            continue;
        }
        text.replace(pos, end + 2 - pos, value);
        // Stepping over the value keeps a "{[" inside it from being expanded, which could
        // otherwise loop forever.
        pos += value.size();
    }
    return text;
}

}  // namespace engine
