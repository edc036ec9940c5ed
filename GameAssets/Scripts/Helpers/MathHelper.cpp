#include "Helpers/MathHelper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Random.h"

namespace Game::Helpers {

int MathHelper::GetRandomWeighted(const std::vector<int>& weights) {
    if (weights.empty()) return 0;
    // Running sums in 64 bits so that large authored weights cannot overflow.
    std::vector<long long> sums(weights.size());
    long long total = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        total += weights[i];
        sums[i] = total;
    }
    const int r = engine::Random::Range(0, static_cast<int>(std::min<long long>(total, 0x7fffffff)));
    // With weights {1, 3} the sums are {1, 4}: r = 0 picks index 0, r = 1 to 3 picks index 1.
    for (size_t i = 0; i < sums.size(); ++i)
        if (r < sums[i]) return static_cast<int>(i);
    return 0;
}

float MathHelper::MapBetween(float value, float valueMin, float valueMax, float resultMin, float resultMax) {
    // Not clamped; valueMin and valueMax must differ, or this divides by zero.
    return (value - valueMax) * ((resultMax - resultMin) / (valueMax - valueMin)) + resultMax;
}

std::string MathHelper::ShortestDecimal(float value) {
    char buffer[64];
    if (!std::isfinite(value)) {
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
        return buffer;
    }
#if defined(__cpp_lib_to_chars)
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec == std::errc()) return std::string(buffer, result.ptr);
#endif
    // Libraries without floating-point to_chars (the web's), or a value too long for the buffer:
    // the fewest decimals that read back.
    for (int decimals = 0; decimals <= 45; ++decimals) {
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
}

}  // namespace Game::Helpers
