#pragma once
#include <map>
#include <string>

namespace engine {

// The audio mixer's exposed parameters ("Master", "Music", "Sfx"), in decibels. Each parameter is
// the volume of the group of the same name; "Music" and "Sfx" route into "Master". Every change
// re-applies the volume of the sounds already playing.
class AudioMixer {
public:
    enum class Group { Master, Music, Sfx };

    // At or below this level a group is silent.
    static constexpr float kSilentDecibels = -80.f;

    // The process-wide mixer.
    static AudioMixer& main();

    // Stores the value; false when `name` is not an exposed parameter.
    bool SetFloat(const std::string& name, float decibels);
    // False (and `decibels` untouched) when `name` is not an exposed parameter.
    bool GetFloat(const std::string& name, float& decibels) const;

    // Linear gain of a sound routed to `group`: the group's gain times the master gain.
    float GroupGain(Group group) const;

    // 10^(dB/20), with -80 dB and below mapped to 0 and the top clamped at +20 dB.
    static float DecibelsToGain(float decibels);

private:
    float Gain(const std::string& name) const;

    std::map<std::string, float> m_parameters{{"Master", 0.0f}, {"Music", 0.0f}, {"Sfx", 0.0f}};
};

}  // namespace engine
