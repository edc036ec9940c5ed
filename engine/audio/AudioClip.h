#pragma once
#include <memory>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// A sound loaded whole into memory (Ogg Vorbis, or WAV), shared through a cache by name. Its
// samples are decoded when first asked for (the first play), so sounds that are never played
// cost neither start-up time nor memory. Long clips stay loaded only while some source holds
// them. Music
// loads as a stream instead: SDL_mixer decodes it from the file while it plays, as its single
// music stream (a second streamed clip starting stops the first). On the null backend a clip keeps
// only its length, which is all the playback bookkeeping needs.
class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Folder searched for "<name>.ogg", then "<name>.wav". Changing it clears the cache.
    static void SetFolder(std::string folder);
    static const std::string& folder();

    // The cached clip, loaded on first use (opening the audio output if needed). A missing or
    // unreadable file logs an error naming it and yields null.
    static std::shared_ptr<AudioClip> Load(const std::string& name);
    // The same clip streamed from its file (music): shared while held, never decoded whole.
    static std::shared_ptr<AudioClip> LoadStream(const std::string& name);
    // Whether the sound's file is announced as arriving later and not there yet (LateFiles).
    // `Load` then gives a silent clip that loads its sound once the file has arrived; a stream
    // is null, without an error, until then.
    static bool IsArriving(const std::string& name);
    // Drops the cache's references (clips still held by sources stay loaded).
    static void ClearCache();

    const std::string& name() const { return m_name; }
    float length() const;  // seconds
    Mix_Chunk* chunk() const;
    // The samples are in memory (or nothing is left to decode).
    bool decoded() const { return m_path.empty(); }
    Mix_Music* music() const { return m_music; }  // set for a streamed clip on a device
    bool streamed() const { return m_streamed; }

private:
    AudioClip(std::string name, float length) : m_name(std::move(name)), m_length(length) {}
    static std::string FindFile(const std::string& name);
    static std::shared_ptr<AudioClip> LoadFile(const std::string& name, const std::string& path, bool stream);
    void Decode() const {
        if (!m_path.empty()) DecodeNow();
    }
    void DecodeNow() const;

    std::string m_name;
    mutable std::string m_path;  // the file whose samples are still to be decoded
    mutable Mix_Chunk* m_chunk = nullptr;
    Mix_Music* m_music = nullptr;
    // Loads the sound of a clip made before its file arrived, once it has.
    void Complete() const;

    bool m_streamed = false;
    mutable float m_length = 0.f;
    mutable bool m_arriving = false;  // made before its file arrived
};

}  // namespace engine
