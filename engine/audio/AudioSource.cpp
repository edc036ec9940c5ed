/*
 * Keeps time for one main clip and overlapping one-shots by comparing the real-time clock with
 * stored start and end times, while AudioSystem voices carry the sound. Play and PlayDelayed set
 * the state, Update starts a scheduled clip when due and retires what has finished, and the
 * queries read the clock, so they answer alike with or without a device. Sources register in one
 * shared list, through which a mixer change reaches those routed through that mixer.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

namespace {
std::vector<AudioSource*>& Sources() {
    // Never destroyed, for the same reason as the audio system.
    static auto* sources = new std::vector<AudioSource*>();
    return *sources;
}
}  // namespace

AudioSource::AudioSource() { Sources().push_back(this); }

AudioSource::~AudioSource() {
    // Voices are halted before the members release their clips, so no channel is left reading
    // freed samples.
    Stop();
    std::erase(Sources(), this);
}

double AudioSource::Now() { return Time::realtimeAsDouble(); }

void AudioSource::SetVolume(float volume) {
    // NaN would pass through std::clamp unchanged, so non-finite input is caught first; infinity
    // therefore gives 0, not 1.
    m_volume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    ApplyGains();
}

float AudioSource::effectiveVolume() const {
    return m_volume * (mixer ? mixer->GroupGain(outputGroup) : 1.f);
}

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    // StartMain overwrites m_voice, so a looping sound not halted here would play on with no
    // handle to stop it. One-shots are left alone.
    AudioSystem::Instance().Halt(m_voice);
    StartMain(Now());
}

void AudioSource::PlayDelayed(float seconds) {
    // Written as a negation so that NaN, like zero and negative delays, plays at once.
    if (!(seconds > 0.f)) {
        Play();
        return;
    }
    if (!clip || !isActiveAndEnabled()) return;
    AudioSystem::Instance().Halt(m_voice);
    m_voice = {};
    m_state = State::Scheduled;
    m_startAt = Now() + seconds;
}

void AudioSource::StartMain(double at) {
    // The clip and loop flag are copied because the public fields may change during playback,
    // while isPlaying, time and Update must describe the sound that was started.
    m_playing = clip;
    m_playingLoop = loop;
    m_state = State::Playing;
    m_startAt = at;
    m_voice = AudioSystem::Instance().Start(m_playing.get(), m_playingLoop, effectiveVolume());
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    OneShot shot;
    shot.scale = std::max(volumeScale, 0.f);
    shot.endAt = Now() + oneShot->length();
    shot.voice = AudioSystem::Instance().Start(oneShot.get(), false, effectiveVolume() * shot.scale);
    // Moved last, since the length and the raw pointer above are still read from oneShot.
    shot.clip = std::move(oneShot);
    m_oneShots.push_back(std::move(shot));
}

void AudioSource::Stop() {
    AudioSystem& system = AudioSystem::Instance();
    system.Halt(m_voice);
    for (const OneShot& shot : m_oneShots) system.Halt(shot.voice);
    m_oneShots.clear();
    m_voice = {};
    m_playing.reset();
    m_state = State::Stopped;
}

bool AudioSource::isPlaying() const {
    const double now = Now();
    for (const OneShot& shot : m_oneShots)
        if (now < shot.endAt) return true;
    switch (m_state) {
        case State::Stopped: return false;
        case State::Scheduled: return true;
        case State::Playing: return m_playingLoop || now < m_startAt + m_playing->length();
    }
    return false;
}

float AudioSource::time() const {
    if (m_state != State::Playing) return 0.f;
    const double elapsed = Now() - m_startAt;
    const double length = m_playing->length();
    if (length <= 0.0) return 0.f;
    // With a 3 s clip and 7.5 s elapsed, a loop reports 1.5 and a single play stays at 3.
    return static_cast<float>(m_playingLoop ? std::fmod(elapsed, length) : std::min(elapsed, length));
}

int AudioSource::channel() const {
    return AudioSystem::Instance().IsCurrent(m_voice) ? m_voice.channel : -1;
}

void AudioSource::ApplyGains() {
    AudioSystem& system = AudioSystem::Instance();
    const float gain = effectiveVolume();
    system.SetGain(m_voice, gain);
    // The scale is kept per shot so its gain is rebuilt from the current volume rather than
    // compounded on the previous gain.
    for (const OneShot& shot : m_oneShots) system.SetGain(shot.voice, gain * shot.scale);
}

void AudioSource::ApplyMixerChange(const AudioMixer* changed) {
    for (AudioSource* source : Sources())
        if (source->mixer == changed) source->ApplyGains();
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    const double now = Now();
    // Passes the due time, not now: a clip due at 2.000 and started by a frame at 2.016 already
    // reports 0.016 s and ends on schedule.
    if (m_state == State::Scheduled && now >= m_startAt) StartMain(m_startAt);
    if (m_state == State::Playing && !m_playingLoop && now >= m_startAt + m_playing->length()) {
        // The channel finishes on its own; cutting it here could clip the tail the device still buffers.
        m_state = State::Stopped;
        m_voice = {};
        m_playing.reset();
    }
    std::erase_if(m_oneShots, [now](const OneShot& shot) { return now >= shot.endAt; });
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
