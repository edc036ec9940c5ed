#include <cstdint>
#include <string>

#include "ApplicationManager.h"
#include "Helpers/MathHelper.h"
#include "engine/platform/Culture.h"

namespace Game::Helpers {

namespace {
// The value with group separators and a fixed number of decimals ("n0", "n1", "n2"), rounded
// half away from zero, in the application's culture.
std::string FormatN(double value, int decimals) {
    return engine::Culture::FormatFixed(value, decimals, ApplicationManager::currentCulture());
}

struct Range {
    uint64_t below;  // exclusive upper bound
    double divisor;
    int decimals;
    const char* suffix;
};

constexpr Range kExactRanges[] = {
    {10'000ULL, 1e3, 2, "K"},
    {100'000ULL, 1e3, 1, "K"},
    {1'000'000ULL, 1e3, 0, "K"},
    {10'000'000ULL, 1e6, 2, "M"},
    {100'000'000ULL, 1e6, 1, "M"},
    {1'000'000'000ULL, 1e6, 0, "M"},
    {10'000'000'000ULL, 1e9, 2, "B"},
    {100'000'000'000ULL, 1e9, 1, "B"},
    {1'000'000'000'000ULL, 1e9, 0, "B"},
    {10'000'000'000'000ULL, 1e12, 2, "T"},
    {100'000'000'000'000ULL, 1e12, 1, "T"},
    {1'000'000'000'000'000ULL, 1e12, 0, "T"},
};
}  // namespace

std::string MathHelper::FormatN0(int64_t value) { return FormatN(static_cast<double>(value), 0); }

std::string MathHelper::ConvertToEgineeringNotation(uint64_t value) {
    if (value < 1000) return std::to_string(value);
    const double asDouble = static_cast<double>(value);
    for (const Range& r : kExactRanges)
        if (value < r.below) return FormatN(asDouble / r.divisor, r.decimals) + r.suffix;
    // From 10^15 on the ranges compare the value as a double.
    if (asDouble < 1e16) return FormatN(asDouble / 1e15, 2) + "Qa";
    if (asDouble < 1e17) return FormatN(asDouble / 1e15, 1) + "Qa";
    if (asDouble < 1e18) return FormatN(asDouble / 1e15, 0) + "Qa";
    return std::to_string(value);
}

}  // namespace Game::Helpers
