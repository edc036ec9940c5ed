#pragma once
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace soundsynth {

// Small mono room: four damped feedback combs into two all-pass diffusers (Schroeder).
class Reverb {
public:
    float mix = 0.2f;
    float room = 0.8f;
    float damp = 0.3f;

    static Reverb FromJson(const nlohmann::json& desc);
    // Returns the wet/dry mix of `in` followed by `tail` seconds of ringing.
    std::vector<float> Apply(const std::vector<float>& in, float sampleRate, float tail) const;
};

}  // namespace soundsynth
