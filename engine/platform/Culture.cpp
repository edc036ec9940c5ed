/*
 * Answers culture questions with ICU: language names, the list of locales that have a country, and
 * numbers formatted for a locale. ICU returns its text as UnicodeString, which Utf8 converts for
 * the callers. FormatFixed keeps its formatters between calls in a small static cache, while the
 * other methods ask ICU afresh each time.
 */
#include "engine/platform/Culture.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <cmath>
#include <optional>

namespace engine {

namespace {
std::string Utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}
}  // namespace

std::string Culture::EnglishLanguageName(const std::string& tag) {
    icu::UnicodeString name;
    icu::Locale(tag.c_str()).getDisplayLanguage(icu::Locale::getEnglish(), name);
    return Utf8(name);
}

std::vector<Culture::Entry> Culture::SpecificCultures() {
    int32_t count = 0;
    const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
    std::vector<Entry> out;
    for (int32_t i = 0; i < count; ++i) {
        // Skips language-only locales such as "fr", keeping those with a country such as "fr_FR".
        if (std::string(locales[i].getCountry()).empty()) continue;
        icu::UnicodeString name;
        locales[i].getDisplayName(icu::Locale::getEnglish(), name);
        out.push_back({locales[i].getName(), Utf8(name)});
    }
    return out;
}

// The formatter is made once per culture and decimal count: the in-round gauge formats a distance
// every frame.
std::string Culture::FormatFixed(double value, int decimals, const std::string& tag) {
    struct Cached {
        std::string tag;
        int decimals = -1;
        std::optional<icu::number::LocalizedNumberFormatter> formatter;
    };
    static Cached cache[3];
    // Decimal counts 0, 1 and 2 each get their own slot, so using them in turn rebuilds nothing. A
    // count of 3 shares the slot of 0, and the comparison below then rebuilds the formatter
    // whenever the tag or count differs.
    Cached& slot = cache[static_cast<size_t>(decimals) % 3];
    if (!slot.formatter || slot.tag != tag || slot.decimals != decimals) {
        slot.tag = tag;
        slot.decimals = decimals;
        // ON_ALIGNED also separates four-digit numbers in locales such as Spanish, whose default
        // starts grouping at five digits.
        slot.formatter = icu::number::NumberFormatter::withLocale(icu::Locale(tag.c_str()))
                             .precision(icu::number::Precision::fixedFraction(decimals))
                             .roundingMode(UNUM_ROUND_HALFUP)
                             .grouping(UNUM_GROUPING_ON_ALIGNED);
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::number::FormattedNumber formatted = slot.formatter->formatDouble(value, status);
    const icu::UnicodeString text = formatted.toString(status);
    // ICU calls do nothing once status holds a failure, so one check covers both formatting and
    // conversion. The fallback drops the decimals: 12.6 becomes "13".
    if (U_FAILURE(status)) return std::to_string(static_cast<long long>(std::llround(value)));
    return Utf8(text);
}

}  // namespace engine
