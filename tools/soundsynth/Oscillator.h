#pragma once
#include <cstdint>
#include <string>

namespace soundsynth {

// One band-limited oscillator (polyBLEP edges for square and saw) or a noise source.
class Oscillator {
public:
    enum class Wave { Sine, Triangle, Square, Saw, Noise, Pink };

    static Wave ParseWave(const std::string& name);

    Oscillator(Wave wave, uint32_t seed, float phase);
    // Next sample for a frequency in cycles per sample; `pulseWidth` shapes the square.
    float Next(float cyclesPerSample, float pulseWidth, float phaseOffset);

private:
    float NextNoise();

    Wave m_wave;
    uint32_t m_seed;
    float m_phase;
    float m_pink[3] = {0.0f, 0.0f, 0.0f};
};

}  // namespace soundsynth
