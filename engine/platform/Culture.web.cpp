#include <emscripten.h>

#include <cmath>
#include <cstdlib>

#include "engine/platform/Culture.h"

// The browser's Intl stands in for ICU. Tags go in ICU style ("en_US") and are turned into
// BCP 47 ("en-US") on the JavaScript side.
EM_JS(char*, planetee_language_name, (const char* tag), {
    try {
        const names = new Intl.DisplayNames(["en"], {type : "language"});
        const lang = UTF8ToString(tag).replace("_", "-").split("-")[0];
        const name = names.of(lang) || "";
        return stringToNewUTF8(name);
    } catch (e) {
        return stringToNewUTF8("");
    }
});

EM_JS(char*, planetee_display_name, (const char* tag), {
    try {
        const bcp = UTF8ToString(tag).replace("_", "-");
        const parts = bcp.split("-");
        const lang = new Intl.DisplayNames(["en"], {type : "language"}).of(parts[0]) || parts[0];
        const region = new Intl.DisplayNames(["en"], {type : "region"}).of(parts[1]) || parts[1];
        return stringToNewUTF8(lang + " (" + region + ")");
    } catch (e) {
        return stringToNewUTF8("");
    }
});

EM_JS(char*, planetee_format_fixed, (double value, int decimals, const char* tag), {
    try {
        const f = new Intl.NumberFormat(UTF8ToString(tag).replace("_", "-"),
                                        {minimumFractionDigits : decimals, maximumFractionDigits : decimals,
                                         useGrouping : true});
        return stringToNewUTF8(f.format(value));
    } catch (e) {
        return stringToNewUTF8(value.toFixed(decimals));
    }
});

namespace engine {

namespace {
std::string Take(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}
// The browser has no list of the locales it knows: these are the ones the game's languages and
// most players' browsers use.
constexpr const char* kCultures[] = {"en_US", "en_GB", "fr_FR", "de_DE", "es_ES", "it_IT", "pt_BR", "pt_PT",
                                     "nl_NL", "ru_RU", "ja_JP", "ko_KR", "zh_CN", "zh_TW", "tr_TR", "pl_PL",
                                     "sv_SE", "da_DK", "nb_NO", "fi_FI", "ar_SA", "hi_IN", "id_ID", "th_TH"};
}  // namespace

std::string Culture::EnglishLanguageName(const std::string& tag) { return Take(planetee_language_name(tag.c_str())); }

std::vector<Culture::Entry> Culture::SpecificCultures() {
    std::vector<Entry> out;
    for (const char* tag : kCultures) out.push_back({tag, Take(planetee_display_name(tag))});
    return out;
}

std::string Culture::FormatFixed(double value, int decimals, const std::string& tag) {
    // Intl rounds half away from zero ("halfExpand"), as the desktop does.
    return Take(planetee_format_fixed(value, decimals, tag.c_str()));
}

}  // namespace engine
