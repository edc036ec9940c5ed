#pragma once
#include "engine/math/Vector.h"

namespace Game::Helpers {

class GeometryHelper {
public:
    // `v` turned counter-clockwise by `degrees`.
    static engine::Vector2 Rotate(engine::Vector2 v, float degrees);
};

}  // namespace Game::Helpers
