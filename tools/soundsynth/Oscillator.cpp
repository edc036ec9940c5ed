/*
 * Produces one sample per call from a running phase measured in cycles, or from a seeded random
 * sequence for the noise waves. Next shapes the output from the current phase and then advances
 * it, so pitch may change at every sample without a jump in phase. The same seed and the same
 * calls give the same samples.
 */
#include "Oscillator.h"

#include <cmath>

namespace soundsynth {

namespace {
constexpr float kTwoPi = 6.28318531f;

// Polynomial band-limited step: removes the aliasing of a hard edge at phase 0.
float PolyBlep(float t, float dt)
{
    // Just after the edge the correction rises from -1 to 0 within one sample step; just before
    // it, from 0 to 1. Subtracted from the saw, it brings both sides of the jump to 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float Wrap(float p)
{
    return p - std::floor(p);
}
}  // namespace

Oscillator::Wave Oscillator::ParseWave(const std::string& name)
{
    if (name == "triangle") return Wave::Triangle;
    if (name == "square") return Wave::Square;
    if (name == "saw") return Wave::Saw;
    if (name == "noise") return Wave::Noise;
    if (name == "pink") return Wave::Pink;
    // Unknown names fall back to a sine.
    return Wave::Sine;
}

Oscillator::Oscillator(Wave wave, uint32_t seed, float phase) : m_wave(wave), m_seed(seed | 1u), m_phase(phase) {}

float Oscillator::NextNoise()
{
    // Unsigned overflow is the modulus of this generator. Its low bits repeat soonest, so only the
    // top 24 are used, scaled to [-1, 1).
    m_seed = m_seed * 1664525u + 1013904223u;
    return static_cast<float>(m_seed >> 8) / 8388608.0f - 1.0f;
}

float Oscillator::Next(float dt, float pulseWidth, float phaseOffset)
{
    const float p = Wrap(m_phase + phaseOffset);
    float out = 0.0f;
    switch (m_wave) {
    case Wave::Sine:
        out = std::sin(kTwoPi * p);
        break;
    case Wave::Triangle:
        out = 1.0f - 4.0f * std::fabs(p - 0.5f);
        break;
    case Wave::Saw:
        out = 2.0f * p - 1.0f - PolyBlep(p, dt);
        break;
    case Wave::Square:
        // The square has two edges: up at phase 0 and down at pulseWidth. The second correction
        // shifts the phase so that the falling edge lands on 0.
        out = (p < pulseWidth ? 1.0f : -1.0f) + PolyBlep(p, dt) - PolyBlep(Wrap(p - pulseWidth + 1.0f), dt);
        break;
    case Wave::Noise:
        out = NextNoise();
        break;
    case Wave::Pink: {
        // Three-pole approximation of a -3 dB/octave slope.
        const float w = NextNoise();
        m_pink[0] = 0.99765f * m_pink[0] + w * 0.0990460f;
        m_pink[1] = 0.96300f * m_pink[1] + w * 0.2965164f;
        m_pink[2] = 0.57000f * m_pink[2] + w * 1.0526913f;
        out = (m_pink[0] + m_pink[1] + m_pink[2] + w * 0.1848f) * 0.25f;
        break;
    }
    }
    // Only dt is accumulated; phaseOffset bends this sample alone.
    m_phase = Wrap(m_phase + dt);
    return out;
}

}  // namespace soundsynth
