#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "Envelope.h"
#include "Filter.h"
#include "Oscillator.h"

namespace soundsynth {

// One voice of a sound: an oscillator (optionally frequency-modulated, detuned in unison)
// with a pitch sweep, an amplitude envelope and a filter.
class Layer {
public:
    static Layer FromJson(const nlohmann::json& desc);

    // Adds the layer to `out` starting at `startTime`. `noteFreq` > 0 plays the layer as
    // an instrument voice (its frequencies are multiples of the note); `gate` <= 0 uses
    // the layer's own length.
    void Render(std::vector<float>& out, float sampleRate, float startTime, float noteFreq, float gate,
        float velocity, uint32_t seed) const;
    // Time from the layer's start to silence.
    float Length(float gate) const;

private:
    float Frequency(float t, float noteFreq) const;

    Oscillator::Wave m_wave = Oscillator::Wave::Sine;
    float m_freq = 440.0f;
    float m_freqEnd = 440.0f;
    float m_sweep = 0.0f;
    float m_ratio = 1.0f;
    bool m_fixed = false;
    float m_start = 0.0f;
    float m_length = 0.2f;
    float m_gain = 1.0f;
    float m_pulseWidth = 0.5f;
    float m_vibratoRate = 0.0f;
    float m_vibratoDepth = 0.0f;
    float m_fmRatio = 0.0f;
    float m_fmIndex = 0.0f;
    float m_fmIndexEnd = 0.0f;
    int m_unison = 1;
    float m_detuneCents = 0.0f;
    Envelope m_env;
    Filter m_filter;
};

}  // namespace soundsynth
