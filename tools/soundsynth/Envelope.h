#pragma once
#include <nlohmann/json_fwd.hpp>

namespace soundsynth {

// Attack / decay / sustain / release amplitude envelope. The attack is a raised-cosine
// ramp and the decay and release are exponential, so no segment starts with a corner
// that would click.
class Envelope {
public:
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 1.0f;
    float release = 0.05f;

    static Envelope FromJson(const nlohmann::json& desc);
    // Level at time t (seconds) of a note held for `gate` seconds.
    float LevelAt(float t, float gate) const;
    // Time after which the level is silent.
    float Length(float gate) const { return HeldFor(gate) + release; }

private:
    // A percussive envelope (no sustain) rings through its whole decay whatever the gate,
    // as a plucked string or a struck bar does.
    float HeldFor(float gate) const { return sustain > 0.0f ? gate : attack + decay; }
    float HeldLevel(float t) const;
};

}  // namespace soundsynth
