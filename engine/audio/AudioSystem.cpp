/*
 * Opens the SDL_mixer output and starts clips on channels or on the single music stream, handing
 * back a voice for each. A successful start draws a new serial and records it for the channel or
 * stream it took. SetGain and Halt go through IsCurrent, which compares that serial and the
 * generation, so an old handle cannot touch a newer sound. Without a device, Start returns an
 * invalid voice and the other voice calls do nothing.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;

// Maps gain to SDL_mixer's 0..128 scale: 0.5 becomes 64, and anything above 1 stays at 128.
int MixVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME)); }
}  // namespace

AudioSystem& AudioSystem::Instance() {
    // Never destroyed: sources torn down during static destruction may still halt their voices.
    static AudioSystem* system = new AudioSystem();
    return *system;
}

void AudioSystem::Open() {
    if (m_open) return;
    // Set before the device is tried, so a failed open is not retried or logged again until Close
    // resets it.
    m_open = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(Log::Str("audio: no output device (", SDL_GetError(), "), sounds are silent"));
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(Log::Str("audio: no output device (", Mix_GetError(), "), sounds are silent"));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    m_device = true;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&m_frequency, &format, &channels);
    // Uses the format reported by the mixer, not the one requested: 16-bit stereo gives 2 * 16 / 8
    // = 4 bytes.
    m_bytesPerFrame = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    // Serials handed out start at 1, so 0 marks a channel no voice has used.
    m_channelSerial.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
    Log::Info(Log::Str("audio: ", SDL_GetCurrentAudioDriver(), " driver, ", m_frequency, " Hz"));
}

void AudioSystem::Close() {
    if (!m_open) return;
    // Must come before Mix_CloseAudio, so that clips freed here go while the mixer is still open.
    AudioClip::ClearCache();
    if (m_device) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    m_open = false;
    m_device = false;
    m_frequency = 0;
    m_bytesPerFrame = 0;
    m_channelSerial.clear();
    m_musicSerial = 0;
    // Voices from before the close carry the old number, so IsCurrent rejects them even after a
    // reopen.
    ++m_generation;
}

int AudioSystem::FreeChannel() {
    for (size_t c = 0; c < m_channelSerial.size(); ++c)
        if (!Mix_Playing(static_cast<int>(c))) return static_cast<int>(c);
    // All busy: grow the pool rather than cut a sound short.
    const int count = static_cast<int>(m_channelSerial.size());
    if (count >= kMaxChannels) return -1;
    // Doubles the pool, 32 to 64 and so on up to 256. The old count is then the index of the first
    // new channel: with 0 to 31 busy, 32 is returned.
    m_channelSerial.resize(static_cast<size_t>(Mix_AllocateChannels(std::min(count * 2, kMaxChannels))), 0);
    return count;
}

AudioSystem::Voice AudioSystem::Start(const AudioClip* clip, bool loop, float gain) {
    if (!m_device || !clip) return {};
    if (clip->music()) {
        Mix_VolumeMusic(MixVolume(gain));
        // The music call counts plays, so 1 means once through; the channel call below counts
        // repeats, so there 0 means once.
        if (Mix_PlayMusic(clip->music(), loop ? -1 : 1) < 0) {
            Log::Warning(Log::Str("audio: cannot play a clip (", Mix_GetError(), ")"));
            return {};
        }
        m_musicSerial = ++m_nextSerial;
        Voice voice{-1, m_musicSerial, m_generation};
        voice.music = true;
        return voice;
    }
    if (!clip->chunk()) return {};
    const int channel = FreeChannel();
    if (channel < 0) return {};
    Mix_Volume(channel, MixVolume(gain));
    if (Mix_PlayChannel(channel, clip->chunk(), loop ? -1 : 0) < 0) {
        Log::Warning(Log::Str("audio: cannot play a clip (", Mix_GetError(), ")"));
        return {};
    }
    const uint32_t serial = ++m_nextSerial;
    m_channelSerial[static_cast<size_t>(channel)] = serial;
    return {channel, serial, m_generation};
}

bool AudioSystem::IsCurrent(const Voice& voice) const {
    if (!m_device || !voice.valid() || voice.generation != m_generation) return false;
    if (voice.music) return m_musicSerial == voice.serial && Mix_PlayingMusic();
    if (static_cast<size_t>(voice.channel) >= m_channelSerial.size()) return false;
    // Both tests are needed: a finished channel keeps its last serial, and a reused one plays
    // under another. If voice 7 ended on channel 3 and voice 9 started there, handle 7 no longer
    // matches.
    return m_channelSerial[static_cast<size_t>(voice.channel)] == voice.serial && Mix_Playing(voice.channel);
}

void AudioSystem::SetGain(const Voice& voice, float gain) {
    if (!IsCurrent(voice)) return;
    if (voice.music)
        Mix_VolumeMusic(MixVolume(gain));
    else
        Mix_Volume(voice.channel, MixVolume(gain));
}

void AudioSystem::Halt(const Voice& voice) {
    if (!IsCurrent(voice)) return;
    if (voice.music)
        Mix_HaltMusic();
    else
        Mix_HaltChannel(voice.channel);
}

}  // namespace engine
