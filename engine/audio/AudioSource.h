#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace engine {

// Plays a clip into a mixer group. The loudness heard is volume × group gain × master gain,
// re-applied whenever the volume or a mixer parameter changes. Playback runs on real time (the
// audio clock ignores the time scale): delays, `time` and `isPlaying` follow
// Time::realtimeSinceStartup, which the virtual clock drives in tests. Disabling the source stops it.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;  // plays on each enable when set
    AudioMixer* mixer = &AudioMixer::main();
    AudioMixer::Group outputGroup = AudioMixer::Group::Sfx;

    float volume() const { return m_volume; }
    void SetVolume(float volume);  // clamped to [0, 1]

    void Play();
    // Starts `clip` after `seconds` of real time; isPlaying is already true while waiting.
    void PlayDelayed(float seconds);
    // Fires `oneShot` over whatever plays, at volume × volumeScale; Stop ends it too.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.f);
    void Stop();

    bool isPlaying() const;
    float time() const;  // playback position of `clip` in seconds, 0 while stopped or waiting
    float effectiveVolume() const;
    int channel() const;  // the mixer channel playing `clip`, -1 when none (null backend, stopped)

    // Re-applies the gains of every source routed through `changed`.
    static void ApplyMixerChange(const AudioMixer* changed);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Scheduled, Playing };
    struct OneShot {
        AudioSystem::Voice voice;
        float scale = 1.f;
        double endAt = 0.0;
        std::shared_ptr<AudioClip> clip;  // keeps the samples alive while they play
    };

    void StartMain(double at);
    void ApplyGains();
    static double Now();

    float m_volume = 1.f;
    State m_state = State::Stopped;
    double m_startAt = 0.0;
    std::shared_ptr<AudioClip> m_playing;
    bool m_playingLoop = false;
    AudioSystem::Voice m_voice;
    std::vector<OneShot> m_oneShots;
};

}  // namespace engine
