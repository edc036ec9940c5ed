/*
 * Keeps the levels in decibels and turns them into linear gain when asked. SetFloat stores the new
 * level before it notifies the sources, because they read it back through GroupGain.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"

namespace engine {

AudioMixer& AudioMixer::main() {
    static AudioMixer mixer;
    return mixer;
}

bool AudioMixer::SetFloat(const std::string& name, float decibels) {
    auto it = m_parameters.find(name);
    if (it == m_parameters.end()) return false;
    it->second = decibels;
    AudioSource::ApplyMixerChange(this);
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& decibels) const {
    auto it = m_parameters.find(name);
    if (it == m_parameters.end()) return false;
    decibels = it->second;
    return true;
}

// Gains multiply, so decibels add: Master and Music both at -20 dB give 0.1 * 0.1 = 0.01.
float AudioMixer::GroupGain(Group group) const {
    const float master = Gain("Master");
    switch (group) {
        case Group::Master: return master;
        case Group::Music: return master * Gain("Music");
        case Group::Sfx: return master * Gain("Sfx");
    }
    return master;
}

float AudioMixer::DecibelsToGain(float decibels) {
    if (!(decibels > kSilentDecibels)) return 0.f;  // also catches NaN
    return std::pow(10.f, std::min(decibels, 20.f) / 20.f);
}

float AudioMixer::Gain(const std::string& name) const {
    // at() throws for an unknown name; GroupGain passes only the three names the map starts with,
    // and SetFloat adds none.
    return DecibelsToGain(m_parameters.at(name));
}

}  // namespace engine
