#include "Envelope.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace soundsynth {

namespace {
constexpr float kMinRamp = 0.002f;  // shorter ramps than this click audibly
constexpr float kPi = 3.14159265f;
}  // namespace

Envelope Envelope::FromJson(const nlohmann::json& desc)
{
    Envelope env;
    env.attack = std::max(kMinRamp, desc.value("attack", env.attack));
    env.decay = std::max(kMinRamp, desc.value("decay", env.decay));
    env.sustain = std::clamp(desc.value("sustain", env.sustain), 0.0f, 1.0f);
    env.release = std::max(kMinRamp, desc.value("release", env.release));
    return env;
}

float Envelope::HeldLevel(float t) const
{
    if (t < attack) {
        return 0.5f - 0.5f * std::cos(kPi * t / attack);
    }
    // Exponential fall toward the sustain level: about -60 dB of the span after `decay`.
    const float k = std::exp(-6.9f * (t - attack) / decay);
    return sustain + (1.0f - sustain) * k;
}

float Envelope::LevelAt(float t, float noteGate) const
{
    const float gate = HeldFor(noteGate);
    if (t < 0.0f) {
        return 0.0f;
    }
    if (t < gate) {
        return HeldLevel(t);
    }
    const float r = (t - gate) / release;
    if (r >= 1.0f) {
        return 0.0f;
    }
    // Exponential release with a short cosine taper at the very end so it lands on zero.
    const float level = HeldLevel(gate) * std::exp(-5.0f * r);
    const float taper = r < 0.8f ? 1.0f : 0.5f + 0.5f * std::cos(kPi * (r - 0.8f) / 0.2f);
    return level * taper;
}

}  // namespace soundsynth
