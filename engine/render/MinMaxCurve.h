#pragma once

namespace engine {

// A particle parameter: one constant, or a value picked uniformly between two constants.
struct MinMaxCurve {
    float min = 0.f;
    float max = 0.f;

    MinMaxCurve(float constant = 0.f) : min(constant), max(constant) {}  // NOLINT: a constant reads as a curve
    MinMaxCurve(float lo, float hi) : min(lo), max(hi) {}

    float constant() const { return max; }
    bool isConstant() const { return min == max; }
    // `random01` is a uniform value in [0, 1].
    float Evaluate(float random01) const { return min + (max - min) * random01; }
};

}  // namespace engine
