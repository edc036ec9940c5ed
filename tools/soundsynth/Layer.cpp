/*
 * Turns a JSON voice description into samples that are added to a shared buffer. Render makes
 * fresh oscillators and a fresh filter copy for each unison voice, then for each sample asks
 * Frequency for the pitch, bends the phase by the modulator, filters the result and scales it by
 * the envelope. The layer itself stays unchanged, so one parsed layer can play many notes.
 */
#include "Layer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

namespace soundsynth {

Layer Layer::FromJson(const nlohmann::json& desc)
{
    Layer l;
    l.m_wave = Oscillator::ParseWave(desc.value("wave", std::string("sine")));
    l.m_freq = desc.value("freq", l.m_freq);
    // Without an end frequency the pitch stays at `freq`, and without `sweep` the glide lasts the
    // layer's length.
    l.m_freqEnd = desc.value("freqEnd", l.m_freq);
    l.m_ratio = desc.value("ratio", 1.0f);
    l.m_fixed = desc.value("fixed", false);
    l.m_start = desc.value("start", 0.0f);
    l.m_length = desc.value("length", l.m_length);
    l.m_sweep = desc.value("sweep", l.m_length);
    l.m_gain = desc.value("gain", 1.0f);
    l.m_pulseWidth = std::clamp(desc.value("pulseWidth", 0.5f), 0.05f, 0.95f);
    if (desc.contains("vibrato")) {
        l.m_vibratoRate = desc["vibrato"].value("rate", 5.0f);
        l.m_vibratoDepth = desc["vibrato"].value("depth", 0.2f);
    }
    if (desc.contains("fm")) {
        // A ratio above 0 is what switches modulation on in Render; without "fm" it stays 0.
        l.m_fmRatio = desc["fm"].value("ratio", 2.0f);
        l.m_fmIndex = desc["fm"].value("index", 1.0f);
        l.m_fmIndexEnd = desc["fm"].value("indexEnd", l.m_fmIndex);
    }
    if (desc.contains("unison")) {
        l.m_unison = std::clamp(desc["unison"].value("voices", 1), 1, 8);
        l.m_detuneCents = desc["unison"].value("detune", 8.0f);
    }
    if (desc.contains("env")) {
        l.m_env = Envelope::FromJson(desc["env"]);
    }
    if (desc.contains("filter")) {
        l.m_filter = Filter::FromJson(desc["filter"]);
    }
    return l;
}

float Layer::Length(float gate) const
{
    // Picks between gate and own length just as Render does, so both agree on when the layer ends.
    return m_start + m_env.Length(gate > 0.0f ? gate : m_length);
}

float Layer::Frequency(float t, float noteFreq) const
{
    // A sweep time of 0 goes straight to the end frequency and avoids dividing by zero.
    const float progress = m_sweep > 0.0f ? std::min(1.0f, t / m_sweep) : 1.0f;
    // Sweeps are exponential so that an octave takes the same time anywhere in the range.
    // As an instrument voice, `freq`/`freqEnd` only shape the sweep around the note.
    const float sweep = std::pow(m_freqEnd / m_freq, progress);
    // With freq 440, freqEnd 220 and ratio 2, a 300 Hz note glides from 600 to 300 Hz; a fixed
    // layer ignores the note and glides from 440 to 220.
    float f = noteFreq > 0.0f && !m_fixed ? noteFreq * m_ratio * sweep : m_freq * sweep;
    if (m_vibratoDepth > 0.0f) {
        // Vibrato fades in over the first 0.3 s, as a singer or a violinist would.
        const float fadeIn = std::min(1.0f, t / 0.3f);
        // Depth is in semitones: 0.2 raises the pitch by about 1.2 % at the peak.
        f *= std::pow(2.0f, fadeIn * m_vibratoDepth / 12.0f * std::sin(6.2831853f * m_vibratoRate * t));
    }
    return f;
}

void Layer::Render(std::vector<float>& out, float sampleRate, float startTime, float noteFreq, float gate,
    float velocity, uint32_t seed) const
{
    const float held = gate > 0.0f ? gate : m_length;
    const float total = m_env.Length(held);
    const auto first = static_cast<long>((startTime + m_start) * sampleRate);
    const auto count = static_cast<long>(total * sampleRate);
    if (first < 0 || count <= 0) {
        return;
    }
    // The buffer only grows, and new samples start at zero, so overlapping layers can be added in
    // any order.
    if (out.size() < static_cast<size_t>(first + count)) {
        out.resize(static_cast<size_t>(first + count), 0.0f);
    }
    for (int v = 0; v < m_unison; ++v) {
        // Spreads the voices evenly from -1 to 1: three voices get -1, 0 and 1, and a detune of 8
        // cents scales the outer two by about 0.9954 and 1.0046. A single voice stays in tune.
        const float spread = m_unison > 1 ? (static_cast<float>(v) / (m_unison - 1) - 0.5f) * 2.0f : 0.0f;
        const float detune = std::pow(2.0f, spread * m_detuneCents / 1200.0f);
        // Each voice gets its own seed and starting phase, so noise voices differ and tones do not
        // start aligned.
        Oscillator osc(m_wave, seed * 7919u + static_cast<uint32_t>(v) * 104729u, 0.37f * v);
        Oscillator mod(Oscillator::Wave::Sine, 1u, 0.0f);
        Filter filter = m_filter;
        // Dividing by the square root of the voice count holds the power of unrelated voices
        // steady: four voices play at half gain each.
        const float gain = m_gain * velocity / std::sqrt(static_cast<float>(m_unison));
        for (long i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / sampleRate;
            const float progress = t / total;
            const float f = Frequency(t, noteFreq) * detune;
            float phaseOffset = 0.0f;
            if (m_fmRatio > 0.0f) {
                // The index reaches its end value when the note is released and holds it through
                // the release. It is in radians, hence the division by two pi to get cycles.
                const float index = m_fmIndex + (m_fmIndexEnd - m_fmIndex) * std::min(1.0f, t / held);
                phaseOffset = index * mod.Next(f * m_fmRatio / sampleRate, 0.5f, 0.0f) / 6.2831853f;
            }
            const float s = osc.Next(f / sampleRate, m_pulseWidth, phaseOffset);
            out[static_cast<size_t>(first + i)] += filter.Process(s, progress, sampleRate) * m_env.LevelAt(t, held) * gain;
        }
    }
}

}  // namespace soundsynth
