/*
 * Reads a filter from JSON and runs a signal through it one sample at a time. The two integrator
 * states carry over from call to call, so samples must arrive in order and each signal needs its
 * own instance.
 */
#include "Filter.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

namespace soundsynth {

Filter Filter::FromJson(const nlohmann::json& desc)
{
    Filter f;
    const std::string type = desc.value("type", std::string("lowpass"));
    // An unknown type name becomes a low-pass; None remains only on a filter that was not read
    // from JSON.
    f.type = type == "highpass" ? Type::HighPass : type == "bandpass" ? Type::BandPass : Type::LowPass;
    f.cutoff = desc.value("cutoff", f.cutoff);
    // Falls back to the cutoff just read, which makes the sweep ratio 1.
    f.cutoffEnd = desc.value("cutoffEnd", f.cutoff);
    f.q = std::max(0.3f, desc.value("q", f.q));
    return f;
}

float Filter::Process(float in, float progress, float sampleRate)
{
    if (type == Type::None) {
        return in;
    }
    // Exponential sweep sounds even to the ear; keep the cutoff below Nyquist.
    const float fc = cutoff * std::pow(cutoffEnd / cutoff, progress);
    // At 44100 Hz the upper limit is 19845 Hz, which keeps the tangent's argument below its pole
    // at pi/2.
    const float limited = std::clamp(fc, 10.0f, sampleRate * 0.45f);
    const float g = std::tan(3.14159265f * limited / sampleRate);
    const float k = 1.0f / q;
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float v3 = in - m_ic2;
    const float v1 = a1 * m_ic1 + g * a1 * v3;
    const float v2 = m_ic2 + g * v1;
    m_ic1 = 2.0f * v1 - m_ic1;
    m_ic2 = 2.0f * v2 - m_ic2;
    switch (type) {
    case Type::LowPass:
        return v2;
    case Type::HighPass:
        return in - k * v1 - v2;
    case Type::BandPass:
        return v1;
    case Type::None:
        break;
    }
    return in;
}

}  // namespace soundsynth
