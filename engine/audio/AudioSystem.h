#pragma once
#include <cstdint>
#include <vector>

namespace engine {

class AudioClip;

// Owns the audio output: SDL_mixer on the configured SDL driver (the dummy driver in tests), or a
// silent null backend when no device opens. Sounds play on mixer channels ("voices"); a voice
// handle stays valid until its channel is reused or the output is closed, so stale handles are
// harmless. A streamed clip plays on SDL_mixer's one music stream instead of a channel. Playback
// bookkeeping (is a sound still playing?) lives in AudioSource on the game clock, so both backends
// behave the same.
class AudioSystem {
public:
    struct Voice {
        int channel = -1;
        uint32_t serial = 0;
        uint32_t generation = 0;
        bool music = false;  // the music stream rather than a channel
        bool valid() const { return channel >= 0 || music; }
    };

    static AudioSystem& Instance();

    // Opens the output once; later calls return at once. Never fails: without a device the null
    // backend takes over after one log line.
    void Open();
    // Halts every voice, frees the clip cache and closes the device (the next Open starts afresh).
    void Close();
    bool isOpen() const { return m_open; }
    bool isNull() const { return m_open && !m_device; }
    // The device's sample format, for clip length computations (valid when a device is open).
    int frequency() const { return m_frequency; }
    int bytesPerFrame() const { return m_bytesPerFrame; }

    // Starts `clip` at `gain` (0..1): on a free channel, or a streamed clip on the music stream
    // (stopping the stream's previous voice). An invalid voice on the null backend.
    Voice Start(const AudioClip* clip, bool loop, float gain);
    void SetGain(const Voice& voice, float gain);
    void Halt(const Voice& voice);
    // True while `voice` still owns its channel and the channel plays.
    bool IsCurrent(const Voice& voice) const;

private:
    AudioSystem() = default;
    int FreeChannel();

    bool m_open = false;
    bool m_device = false;
    int m_frequency = 0;
    int m_bytesPerFrame = 0;
    uint32_t m_generation = 1;
    uint32_t m_nextSerial = 0;
    std::vector<uint32_t> m_channelSerial;  // serial of the voice that last started on each channel
    uint32_t m_musicSerial = 0;             // serial of the voice that last started the music stream
};

}  // namespace engine
