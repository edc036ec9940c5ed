/*
 * Turns linear progress into eased progress with one stateless switch. Evaluate settles the end
 * points and unusable parameters first, so the formulas only see t strictly between 0 and 1. The
 * power, elastic and bounce families go through shared helpers, and the in-out curves join two
 * half-size pieces at 0.5.
 */
#include "engine/math/Easing.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.f;

// Four parabolas of equal steepness, each shifted along t and raised so that it meets its
// neighbour at 1. At t = 1 / 2.75 the first gives 1, and the second gives 0.25 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Phase shift that makes the elastic curve start (or end) at the right value for amplitude a.
float ElasticShift(float amplitude, float period) {
    // asin needs an argument of at most 1. At amplitude 1 both branches agree, since asin(1) is a
    // quarter turn and so gives period / 4.
    return amplitude <= 1.f ? period / 4.f : period / kTwoPi * std::asin(1.f / amplitude);
}

// At t = 1 the shift makes the sine -1 / a, so the result is 1. Near t = 0 a small residue of the
// 2^-10 factor remains, which Evaluate's early exit hides.
float InElastic(float t, float a, float p) {
    const float s = ElasticShift(a, p);
    t -= 1.f;
    return -(a * std::pow(2.f, 10.f * t) * std::sin((t - s) * kTwoPi / p));
}

float OutElastic(float t, float a, float p) {
    const float s = ElasticShift(a, p);
    return a * std::pow(2.f, -10.f * t) * std::sin((t - s) * kTwoPi / p) + 1.f;
}

float InOutElastic(float t, float a, float p) {
    const float s = ElasticShift(a, p);
    // Stretches t to [-1, 1) so its sign picks the half. Both formulas give 0.5 at the middle.
    t = t * 2.f - 1.f;
    if (t < 0.f) return -0.5f * a * std::pow(2.f, 10.f * t) * std::sin((t - s) * kTwoPi / p);
    return 0.5f * a * std::pow(2.f, -10.f * t) * std::sin((t - s) * kTwoPi / p) + 1.f;
}

// The second half is the first one turned about (0.5, 0.5): with power 2, t = 0.25 gives 0.125 and
// t = 0.75 gives 0.875.
float InOutPower(float t, float power) {
    if (t < 0.5f) return 0.5f * std::pow(2.f * t, power);
    return 1.f - 0.5f * std::pow(2.f * (1.f - t), power);
}
}  // namespace

float Easing::Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
    if (!(t > 0.f)) return 0.f;  // also maps NaN to the start
    // Needed for exact end values: the InExpo formula alone would start at 2^-10, not at 0.
    if (t >= 1.f) return 1.f;
    const float s = overshootOrAmplitude;
    // Only Elastic uses the raised value; Back reads the raw one through s.
    const float amplitude = overshootOrAmplitude < 1.f ? 1.f : overshootOrAmplitude;
    const float p = period > 0.f ? period : 0.3f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.f - t);
        case Ease::InOutQuad:
            return InOutPower(t, 2.f);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.f - std::pow(1.f - t, 3.f);
        case Ease::InOutCubic:
            return InOutPower(t, 3.f);
        case Ease::InQuart:
            return std::pow(t, 4.f);
        case Ease::OutQuart:
            return 1.f - std::pow(1.f - t, 4.f);
        case Ease::InOutQuart:
            return InOutPower(t, 4.f);
        case Ease::InQuint:
            return std::pow(t, 5.f);
        case Ease::OutQuint:
            return 1.f - std::pow(1.f - t, 5.f);
        case Ease::InOutQuint:
            return InOutPower(t, 5.f);
        case Ease::InExpo:
            return std::pow(2.f, 10.f * (t - 1.f));
        case Ease::OutExpo:
            return 1.f - std::pow(2.f, -10.f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * std::pow(2.f, 20.f * t - 10.f) : 1.f - 0.5f * std::pow(2.f, -20.f * t + 10.f);
        case Ease::InCirc:
            return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc:
            return t < 0.5f ? 0.5f * (1.f - std::sqrt(1.f - 4.f * t * t))
                            : 0.5f * (std::sqrt(1.f - (2.f * t - 2.f) * (2.f * t - 2.f)) + 1.f);
        case Ease::InBack:
            // Negative while t < s / (s + 1), which is about 0.63 for the default overshoot.
            return t * t * ((s + 1.f) * t - s);
        case Ease::OutBack: {
            const float u = t - 1.f;
            return u * u * ((s + 1.f) * u + s) + 1.f;
        }
        case Ease::InOutBack: {
            const float k = s * 1.525f;
            const float u = t * 2.f;
            // The halves meet whatever k is: u = 1 and v = -1 both give 0.5.
            if (u < 1.f) return 0.5f * u * u * ((k + 1.f) * u - k);
            const float v = u - 2.f;
            return 0.5f * (v * v * ((k + 1.f) * v + k) + 2.f);
        }
        case Ease::InElastic:
            return InElastic(t, amplitude, p);
        case Ease::OutElastic:
            return OutElastic(t, amplitude, p);
        case Ease::InOutElastic:
            // Tests the raw period again because p has already replaced a missing one with 0.3,
            // and this curve falls back to 0.45.
            return InOutElastic(t, amplitude, period > 0.f ? period : 0.45f);
        case Ease::InBounce:
            return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.f - OutBounce(1.f - 2.f * t)) : 0.5f * OutBounce(2.f * t - 1.f) + 0.5f;
    }
    // Reached only by an Ease value outside the listed enumerators, which then behaves as Linear.
    return t;
}

}  // namespace engine
