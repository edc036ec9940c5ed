/*
 * Draws weighted random indices through running sums, and remaps floats linearly between two
 * ranges.
 */
#include "Helpers/MathHelper.h"

#include <algorithm>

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

}  // namespace Game::Helpers
