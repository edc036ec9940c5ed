#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/audio/AudioSystem.h"
#include "engine/core/LateFiles.h"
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

// Streamed clips, shared while held (a file handle and a decoder each, no samples).
std::map<std::string, std::weak_ptr<AudioClip>>& Streams() {
    static std::map<std::string, std::weak_ptr<AudioClip>> streams;
    return streams;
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
    if (m_music) Mix_FreeMusic(m_music);
}

void AudioClip::SetFolder(std::string folder) {
    // The caches are keyed by name alone, so clips from the old folder would otherwise answer for
    // the new one.
    Folder() = std::move(folder);
    ClearCache();
}

const std::string& AudioClip::folder() { return Folder(); }

bool AudioClip::IsArriving(const std::string& name) {
    const std::string base = (std::filesystem::path(Folder()) / name).string();
    return LateFiles::IsPending(base + ".ogg") || LateFiles::IsPending(base + ".wav");
}

void AudioClip::ClearCache() {
    Cache().clear();
    LongClips().clear();
    Streams().clear();
}

std::string AudioClip::FindFile(const std::string& name) {
    const std::filesystem::path base = std::filesystem::path(Folder()) / name;
    std::error_code ec;
    for (const char* extension : {".ogg", ".wav"}) {
        std::string path = base.string() + extension;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    // A sound on its way is silent until it arrives (no error, nothing cached).
    if (IsArriving(name)) return {};
    Log::Error(Log::Str("audio: missing sound file ", base.string(), ".ogg"));
    return {};
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    if (auto it = LongClips().find(name); it != LongClips().end())
        if (auto held = it->second.lock()) return held;
    const std::string path = FindFile(name);
    if (path.empty() && IsArriving(name)) {
        std::shared_ptr<AudioClip> clip(new AudioClip(name, 0.f));
        clip->m_arriving = true;
        cache.emplace(name, clip);
        return clip;
    }
    if (path.empty()) return nullptr;
    auto clip = LoadFile(name, path, false);
    if (clip) cache.emplace(name, clip);
    return clip;
}

void AudioClip::Complete() const {
    if (!m_arriving || IsArriving(m_name)) return;
    m_arriving = false;
    const std::string path = FindFile(m_name);
    if (path.empty()) return;
    auto loaded = LoadFile(m_name, path, false);
    if (!loaded) return;
    // The arrived file is decoded on first use, as any other clip's.
    std::swap(m_chunk, loaded->m_chunk);
    m_path = std::move(loaded->m_path);
    m_length = loaded->m_length;
}

float AudioClip::length() const {
    Complete();
    Decode();
    return m_length;
}

Mix_Chunk* AudioClip::chunk() const {
    Complete();
    Decode();
    return m_chunk;
}

std::shared_ptr<AudioClip> AudioClip::LoadStream(const std::string& name) {
    if (auto it = Streams().find(name); it != Streams().end())
        if (auto held = it->second.lock()) return held;
    const std::string path = FindFile(name);
    if (path.empty()) return nullptr;
    auto clip = LoadFile(name, path, true);
    if (clip) Streams()[name] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& name, const std::string& path, bool stream) {
    AudioSystem& system = AudioSystem::Instance();
    system.Open();
    if (system.isNull()) {
        // Only WAV lengths are known without a decoder; other formats play as zero-length.
        const float length = path.ends_with(".wav") ? WavLength(path) : 0.f;
        if (length < 0.f) {
            Log::Error(Log::Str("audio: cannot read sound file ", path, " (", SDL_GetError(), ")"));
            return nullptr;
        }
        std::shared_ptr<AudioClip> clip(new AudioClip(name, length));
        clip->m_streamed = stream;
        return clip;
    }
    if (stream) {
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        if (!music) {
            Log::Error(Log::Str("audio: cannot read sound file ", path, " (", Mix_GetError(), ")"));
            return nullptr;
        }
        std::shared_ptr<AudioClip> clip(
            new AudioClip(name, static_cast<float>(std::max(Mix_MusicDuration(music), 0.0))));
        clip->m_music = music;
        clip->m_streamed = true;
        return clip;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip(name, 0.f));
    clip->m_path = path;
    return clip;
}

void AudioClip::DecodeNow() const {
    const std::string path = std::move(m_path);
    m_path.clear();
    AudioSystem& system = AudioSystem::Instance();
    m_chunk = Mix_LoadWAV(path.c_str());
    if (!m_chunk) {
        // Plays as silence of no length, as a clip without a device does.
        Log::Error(Log::Str("audio: cannot read sound file ", path, " (", Mix_GetError(), ")"));
        return;
    }
    m_length = static_cast<float>(m_chunk->alen) / static_cast<float>(system.bytesPerFrame() * system.frequency());
    // A long clip leaves the cache: it stays while something holds it.
    if (m_chunk->alen > kLongClipBytes) {
        auto& cache = Cache();
        if (auto it = cache.find(m_name); it != cache.end() && it->second.get() == this) {
            LongClips()[m_name] = it->second;
            cache.erase(it);
        }
    }
}

}  // namespace engine
