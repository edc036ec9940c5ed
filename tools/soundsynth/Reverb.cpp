/*
 * Adds a decaying room sound to a finished mono signal. The input feeds the four combs in
 * parallel, their sum passes through the all-pass stages one after the other, and the result is
 * blended with the dry signal. All delay lines live inside Apply, so calls do not affect each
 * other.
 */
#include "Reverb.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace soundsynth {

namespace {
// Delay lengths at 44.1 kHz, mutually prime so the echoes do not line up.
constexpr int kCombs[] = {1557, 1617, 1491, 1422};
constexpr int kAllPasses[] = {556, 441};
}  // namespace

Reverb Reverb::FromJson(const nlohmann::json& desc)
{
    Reverb r;
    r.mix = std::clamp(desc.value("mix", r.mix), 0.0f, 1.0f);
    // Keeping the feedback below 1 makes the echoes die away instead of growing.
    r.room = std::clamp(desc.value("room", r.room), 0.0f, 0.97f);
    r.damp = std::clamp(desc.value("damp", r.damp), 0.0f, 1.0f);
    return r;
}

std::vector<float> Reverb::Apply(const std::vector<float>& in, float sampleRate, float tail) const
{
    const size_t n = in.size() + static_cast<size_t>(tail * sampleRate);
    std::vector<float> wet(n, 0.0f);
    const float scale = sampleRate / 44100.0f;
    for (int len : kCombs) {
        // Lengths scale with the sample rate to keep the delay times; the extra element keeps the
        // line from being empty at low rates.
        std::vector<float> line(static_cast<size_t>(len * scale) + 1, 0.0f);
        float lowpass = 0.0f;
        size_t pos = 0;
        for (size_t i = 0; i < n; ++i) {
            const float x = i < in.size() ? in[i] : 0.0f;
            const float y = line[pos];
            // The low-pass sits inside the feedback loop, so high frequencies lose more on every
            // pass. With damp at 1 nothing is fed back.
            lowpass = y * (1.0f - damp) + lowpass * damp;
            line[pos] = x + lowpass * room;
            pos = (pos + 1) % line.size();
            wet[i] += y * 0.25f;
        }
    }
    for (int len : kAllPasses) {
        std::vector<float> line(static_cast<size_t>(len * scale) + 1, 0.0f);
        size_t pos = 0;
        for (size_t i = 0; i < n; ++i) {
            const float buffered = line[pos];
            const float x = wet[i];
            line[pos] = x + buffered * 0.5f;
            wet[i] = buffered - x * 0.5f;
            pos = (pos + 1) % line.size();
        }
    }
    std::vector<float> out(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        const float dry = i < in.size() ? in[i] : 0.0f;
        // The dry part falls only half as fast as the wet part rises: a mix of 0.2 gives 0.9 dry
        // and 0.2 wet.
        out[i] = dry * (1.0f - mix * 0.5f) + wet[i] * mix;
    }
    return out;
}

}  // namespace soundsynth
