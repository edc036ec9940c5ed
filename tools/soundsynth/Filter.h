#pragma once
#include <nlohmann/json_fwd.hpp>

namespace soundsynth {

// Two-pole state-variable filter (trapezoidal integration), stable while its cutoff sweeps.
class Filter {
public:
    enum class Type { None, LowPass, HighPass, BandPass };

    Type type = Type::None;
    float cutoff = 1000.0f;
    float cutoffEnd = 1000.0f;
    float q = 0.707f;

    static Filter FromJson(const nlohmann::json& desc);
    // Filters one sample; `progress` in [0, 1] moves the cutoff from `cutoff` to `cutoffEnd`.
    float Process(float in, float progress, float sampleRate);

private:
    float m_ic1 = 0.0f;
    float m_ic2 = 0.0f;
};

}  // namespace soundsynth
