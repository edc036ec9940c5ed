/*
 * Finds a sound by name in memory or reads it from disk. Load asks the cache of owned clips, then
 * the table of long clips that something else still holds, and only then calls LoadFile. With an
 * output device LoadFile decodes the samples; without one it only measures the length. The clip
 * owns its chunk and frees it when the last shared pointer goes.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <map>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::string& Folder() {
    static std::string folder = "assets/audio";
    return folder;
}

std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}

// Long clips (music loops, megabytes of samples each) are shared while something holds them
// but not kept by the cache: a travel's new music frees the previous planet's.
constexpr Uint32 kLongClipBytes = 1u << 20;
// An expired entry stays as an empty weak pointer until the name is loaded again or the cache is
// cleared.
std::map<std::string, std::weak_ptr<AudioClip>>& LongClips() {
    static std::map<std::string, std::weak_ptr<AudioClip>> clips;
    return clips;
}

// Length of a WAV without an output device: SDL parses the header and data.
float WavLength(const std::string& path) {
    SDL_AudioSpec format{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    // The negative length tells an unreadable file from one that is merely empty, which gives 0.
    if (!SDL_LoadWAV(path.c_str(), &format, &buffer, &bytes)) return -1.f;
    SDL_FreeWAV(buffer);
    // Bytes for one sample on every channel: 16-bit stereo takes 4, so 352800 bytes at 44100 Hz
    // last 2 seconds.
    const int frameBytes = format.channels * static_cast<int>(SDL_AUDIO_BITSIZE(format.format) / 8);
    return frameBytes > 0 && format.freq > 0 ? static_cast<float>(bytes) / (frameBytes * format.freq) : 0.f;
}
}  // namespace

AudioClip::~AudioClip() {
    if (m_chunk) Mix_FreeChunk(m_chunk);
}

void AudioClip::SetFolder(std::string folder) {
    // The caches are keyed by name alone, so clips from the old folder would otherwise answer for
    // the new one.
    Folder() = std::move(folder);
    ClearCache();
}

const std::string& AudioClip::folder() { return Folder(); }

void AudioClip::ClearCache() {
    Cache().clear();
    LongClips().clear();
}

// A failure is not remembered, so the next call with that name searches the disk again.
std::shared_ptr<AudioClip> AudioClip::Load(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    if (auto it = LongClips().find(name); it != LongClips().end())
        if (auto held = it->second.lock()) return held;
    const std::filesystem::path base = std::filesystem::path(Folder()) / name;
    std::string path = base.string() + ".wav";
    // With an error code the file checks report failure as false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) path = base.string() + ".ogg";
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Error(Log::Str("audio: missing sound file ", base.string(), ".wav"));
        return nullptr;
    }
    auto clip = LoadFile(name, path);
    // At 44100 Hz in 16-bit stereo the limit of 1048576 bytes is about 5.9 seconds. Without a
    // device there is no chunk, so the clip goes to the owning cache whatever its length.
    if (clip && clip->m_chunk && clip->m_chunk->alen > kLongClipBytes)
        LongClips()[name] = clip;
    else if (clip)
        cache.emplace(name, clip);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& name, const std::string& path) {
    AudioSystem& system = AudioSystem::Instance();
    // Has to run before isNull, bytesPerFrame and frequency are asked, since opening sets what
    // they report.
    system.Open();
    if (system.isNull()) {
        // Only WAV lengths are known without a decoder; other formats play as zero-length.
        const float length = path.ends_with(".wav") ? WavLength(path) : 0.f;
        if (length < 0.f) {
            Log::Error(Log::Str("audio: cannot read sound file ", path, " (", SDL_GetError(), ")"));
            return nullptr;
        }
        return std::shared_ptr<AudioClip>(new AudioClip(name, nullptr, length));
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        Log::Error(Log::Str("audio: cannot read sound file ", path, " (", Mix_GetError(), ")"));
        return nullptr;
    }
    // The mixer converts samples to the output format while loading, so the length follows from
    // the device's frame size and rate, not the file's.
    const float length = static_cast<float>(chunk->alen) / (system.bytesPerFrame() * system.frequency());
    return std::shared_ptr<AudioClip>(new AudioClip(name, chunk, length));
}

}  // namespace engine
