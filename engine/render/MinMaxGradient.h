#pragma once
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"

namespace engine {

// A particle start colour: one colour, a random blend of two colours, a gradient followed over
// the system's duration, a random blend of two such gradients, or a random point of a gradient.
struct MinMaxGradient {
    enum class Mode { Color, TwoColors, Gradient, TwoGradients, RandomColor };

    Mode mode = Mode::Color;
    Color colorMin = Color::white();
    Color colorMax = Color::white();
    engine::Gradient gradientMin;
    engine::Gradient gradientMax;

    MinMaxGradient() = default;
    MinMaxGradient(Color c) : colorMax(c) {}  // NOLINT: a colour reads as a start colour
    MinMaxGradient(Color a, Color b) : mode(Mode::TwoColors), colorMin(a), colorMax(b) {}
    MinMaxGradient(const engine::Gradient& g) : mode(Mode::Gradient), gradientMax(g) {}  // NOLINT
    MinMaxGradient(const engine::Gradient& a, const engine::Gradient& b)
        : mode(Mode::TwoGradients), gradientMin(a), gradientMax(b) {}
    static MinMaxGradient RandomFrom(const engine::Gradient& g) {
        MinMaxGradient m(g);
        m.mode = Mode::RandomColor;
        return m;
    }

    Color color() const { return colorMax; }
    const engine::Gradient& gradient() const { return gradientMax; }

    // `systemTime01` is the emission time as a fraction of the system's duration.
    Color Evaluate(float systemTime01, float random01) const;
};

}  // namespace engine
