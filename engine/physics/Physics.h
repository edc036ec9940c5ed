#pragma once
#include "engine/math/Vector.h"

namespace engine {

// The 3D copy of the global gravity, kept equal to Physics2D's: setting either sets both.
class Physics {
public:
    static Vector3 gravity();
    static void SetGravity(Vector3 gravity);
};

}  // namespace engine
