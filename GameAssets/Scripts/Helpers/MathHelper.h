#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Game::Helpers {

// Small numeric helpers shared by gameplay and screens.
class MathHelper {
public:
    // Index drawn with probability proportional to its weight; 0 when no weight is positive.
    static int GetRandomWeighted(const std::vector<int>& weights);
    // The linear map taking valueMin to resultMin and valueMax to resultMax.
    static float MapBetween(float value, float valueMin, float valueMax, float resultMin, float resultMax);
    // A currency amount as shown to the player: 999, 1.23K, 12.3K, 123K, 1.50M ... (the culture's separators).
    static std::string ConvertToEgineeringNotation(uint64_t value);
    // A count, distance or small amount as shown to the player: group separators, no decimals
    // ("n0" in the culture: 1234567 -> "1,234,567").
    static std::string FormatN0(int64_t value);
    // The fewest plain decimal digits that read back as `value` (1234567 -> "1234567", 0.5 ->
    // "0.5"): how a distance goal is named in analytics, so that one goal is always one key.
    static std::string ShortestDecimal(float value);
};

}  // namespace Game::Helpers
