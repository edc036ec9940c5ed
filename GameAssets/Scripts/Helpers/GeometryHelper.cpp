/*
 * Turns a 2D vector by the standard rotation matrix; (1, 0) by 90 degrees gives about (0, 1).
 */
#include "Helpers/GeometryHelper.h"

#include <cmath>

namespace Game::Helpers {

engine::Vector2 GeometryHelper::Rotate(engine::Vector2 v, float degrees) {
    const float a = degrees * 0.017453292f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace Game::Helpers
