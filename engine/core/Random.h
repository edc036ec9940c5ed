#pragma once
#include <cstdint>

#include "engine/math/Vector.h"

namespace engine {

// The process-wide random source: one generator, seeded once (InitState) so that a seeded run
// repeats itself. PerlinNoise is a fixed function of its arguments and does not use the generator.
class Random {
public:
    static void InitState(uint32_t seed);

    // Uniform on the closed interval [min, max] (the bounds may come in either order).
    static float Range(float min, float max);
    // Uniform on the half-open interval [min, max); returns min when max <= min.
    static int Range(int min, int max);
    // Uniform on [0, 1].
    static float value();
    // Uniform over the disc of radius 1.
    static Vector2 insideUnitCircle();

    // Smooth gradient noise in [0, 1]; continuous in both coordinates, 0.5 on the integer lattice.
    static float PerlinNoise(float x, float y);
};

}  // namespace engine
