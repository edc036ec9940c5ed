#pragma once
#include <cstdint>

namespace Game::Types {

// The kinds of reward. The stored values are part of the save file and the authored data.
// BlueBall and VioletBall do not follow the ball ids: blue is ball 4 and violet is ball 3.
enum class GiftType : int32_t {
    Diamond = 0,
    Gold = 1,
    GoldenBall = 2,
    RedBall = 3,
    BlueBall = 4,
    VioletBall = 5,
    OrangeBall = 6,
    Character = 7,
};

}  // namespace Game::Types
