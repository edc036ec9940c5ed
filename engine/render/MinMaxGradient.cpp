/*
 * Picks a colour by `mode`: `random01` is the blend weight for TwoColors and TwoGradients but the
 * gradient position for RandomColor, which ignores the time.
 */
#include "engine/render/MinMaxGradient.h"

namespace engine {

Color MinMaxGradient::Evaluate(float systemTime01, float random01) const {
    switch (mode) {
        case Mode::Color: return colorMax;
        case Mode::TwoColors: return Color::Lerp(colorMin, colorMax, random01);
        case Mode::Gradient: return gradientMax.Evaluate(systemTime01);
        case Mode::TwoGradients:
            return Color::Lerp(gradientMin.Evaluate(systemTime01), gradientMax.Evaluate(systemTime01), random01);
        case Mode::RandomColor: return gradientMax.Evaluate(random01);
    }
    return colorMax;
}

}  // namespace engine
