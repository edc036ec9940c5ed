#pragma once
#include <string>
#include <vector>

namespace engine {

// Cultures and number formats: the English names of locales and group-separated fixed-decimal
// numbers ("n0", "n1", "n2") in a culture. ICU on the desktop; the browser's Intl on the web.
// Culture tags are ICU style ("en_US", "fr_FR").
class Culture {
public:
    struct Entry {
        std::string tag;          // "fr_FR"
        std::string englishName;  // "French (France)"
    };

    // English name of the tag's language ("French" for "fr_FR"); empty when unknown.
    static std::string EnglishLanguageName(const std::string& tag);
    // The specific cultures (language and country) the platform knows, in its own order.
    static std::vector<Entry> SpecificCultures();
    // `value` with the culture's group separators and exactly `decimals` decimals, rounded half
    // away from zero; plain digits when the culture cannot format.
    static std::string FormatFixed(double value, int decimals, const std::string& tag);
};

}  // namespace engine
