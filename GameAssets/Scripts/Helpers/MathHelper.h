#pragma once
#include <vector>

namespace Game::Helpers {

// Small numeric helpers shared by gameplay and screens.
class MathHelper {
public:
    // Index drawn with probability proportional to its weight; 0 when no weight is positive.
    static int GetRandomWeighted(const std::vector<int>& weights);
    // The linear map taking valueMin to resultMin and valueMax to resultMax.
    static float MapBetween(float value, float valueMin, float valueMax, float resultMin, float resultMax);
};

}  // namespace Game::Helpers
