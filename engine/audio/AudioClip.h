#pragma once
#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine {

// A sound loaded whole into memory (WAV, or OGG where SDL_mixer decodes it), shared through a
// cache by name so the tap frame never touches the disk. Long clips (music) stay loaded only
// while some source holds them. On the null backend a clip keeps only
// its length, which is all the playback bookkeeping needs.
class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Folder searched for "<name>.wav", then "<name>.ogg". Changing it clears the cache.
    static void SetFolder(std::string folder);
    static const std::string& folder();

    // The cached clip, loaded on first use (opening the audio output if needed). A missing or
    // unreadable file logs an error naming it and yields null.
    static std::shared_ptr<AudioClip> Load(const std::string& name);
    // Drops the cache's references (clips still held by sources stay loaded).
    static void ClearCache();

    const std::string& name() const { return m_name; }
    float length() const { return m_length; }  // seconds
    Mix_Chunk* chunk() const { return m_chunk; }

private:
    AudioClip(std::string name, Mix_Chunk* chunk, float length)
        : m_name(std::move(name)), m_chunk(chunk), m_length(length) {}
    static std::shared_ptr<AudioClip> LoadFile(const std::string& name, const std::string& path);

    std::string m_name;
    Mix_Chunk* m_chunk = nullptr;
    float m_length = 0.f;
};

}  // namespace engine
