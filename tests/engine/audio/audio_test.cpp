/*
 * Drives the audio engine through simulated frames and checks what it reports against SDL_mixer's
 * own state. The suite writes small WAV files into a temporary folder, and each test loads clips
 * from there, puts them on sources and steps the runtime by hand, so seconds of playback pass
 * without waiting. AudioSystem, the clip folder and the list of late files are shared by the whole
 * process: the fixture resets the runtime and folder around each test, and a test that closes the
 * system or fills the list puts that back itself.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/LateFiles.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// A mono 16-bit WAV of `seconds` of a quiet tone.
void WriteWav(const std::filesystem::path& path, float seconds) {
    // The header takes 44 bytes, and its first size field counts what follows that field: 36 plus
    // the samples. Half a second gives 11025 frames, so 22050 data bytes and a size of 22086.
    const uint32_t rate = 22050;
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataBytes = frames * 2;
    std::ofstream out(path, std::ios::binary);
    // Integers go out in the machine's byte order, which must be little-endian for the WAV header
    // to be valid.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    // The step through int16_t matters: converting a negative double straight to an unsigned type
    // is undefined, while int16_t to uint16_t keeps the bit pattern.
    for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(800 * std::sin(i * 0.05))));
}

class AudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The last argument 0 keeps a driver already chosen in the environment; the dummy one is
        // only the default. It must be set before the audio system opens.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The process id keeps test processes running at the same time out of each other's files.
        folder = std::filesystem::temp_directory_path() / ("planetee_audio_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        WriteWav(folder / "short.wav", 0.5f);
        WriteWav(folder / "long.wav", 2.f);
    }
    static void TearDownTestSuite() {
        // The system closes while the files still exist; only then is the folder removed.
        AudioSystem::Instance().Close();
        std::filesystem::remove_all(folder);
    }
    void SetUp() override {
        Runtime::Instance().Reset();
        // Set again for each test, because one of them points the folder at the built assets.
        AudioClip::SetFolder(folder.string());
    }
    void TearDown() override { Runtime::Instance().Reset(); }

    AudioSource* MakeSource(const std::string& clipName, AudioMixer* mixer) {
        auto* source = GameObject::Create("source")->AddComponent<AudioSource>();
        // The clip is assigned after AddComponent, so on an active object Awake and OnEnable have
        // already run without it. A missing clip leaves the field null.
        source->clip = AudioClip::Load(clipName);
        source->mixer = mixer;
        return source;
    }
    void Seconds(double seconds, double dt = 0.1) {
        // Rounding, not truncation, gives the right frame count: 0.6 / 0.1 comes out just under 6
        // in a double and would lose a frame if cut.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / dt)); ++i) Runtime::Instance().Frame(dt);
    }

    static inline std::filesystem::path folder;
};

TEST(AudioMixerTest, DecibelsToGain) {
    struct Case {
        float dB;
        float gain;
        float tolerance;
    };
    // The gain is 10^(dB/20), so -6 gives 0.501 and 6 gives 1.995. At -80 the formula would still
    // give 0.0001, but the mixer treats that level and below as silence, as it does NaN; the zero
    // tolerance demands exactly 0.
    const Case cases[] = {
        {0.f, 1.f, 1e-6f}, {-6.f, 0.5f, 0.005f}, {-20.f, 0.1f, 1e-5f}, {-40.f, 0.01f, 1e-6f},
        {-80.f, 0.f, 0.f}, {-120.f, 0.f, 0.f},   {NAN, 0.f, 0.f},      {6.f, 1.995f, 0.001f},
    };
    for (const Case& c : cases) EXPECT_NEAR(AudioMixer::DecibelsToGain(c.dB), c.gain, c.tolerance) << c.dB;
}

TEST(AudioMixerTest, ExposesOnlyItsThreeParameters) {
    AudioMixer mixer;
    // A value no parameter holds, to show that a failed GetFloat leaves its output untouched.
    float value = 7.f;
    EXPECT_FALSE(mixer.SetFloat("Voice", -3.f));
    EXPECT_FALSE(mixer.GetFloat("Voice", value));
    EXPECT_EQ(value, 7.f);
    for (const char* name : {"Master", "Music", "Sfx"}) {
        EXPECT_TRUE(mixer.SetFloat(name, -12.5f));
        EXPECT_TRUE(mixer.GetFloat(name, value));
        EXPECT_EQ(value, -12.5f);
    }
}

TEST_F(AudioTest, GroupsScaleTheSourceVolumeOnItsChannel) {
    AudioMixer mixer;
    AudioSource* sfx = MakeSource("long", &mixer);
    AudioSource* music = MakeSource("long", &mixer);
    music->outputGroup = AudioMixer::Group::Music;
    // The null backend gives no channels, so the volume checks below need a real or dummy device.
    ASSERT_FALSE(AudioSystem::Instance().isNull());
    sfx->SetVolume(0.5f);
    sfx->Play();
    music->Play();
    ASSERT_GE(sfx->channel(), 0);
    ASSERT_GE(music->channel(), 0);
    // Mix_Volume with -1 reads the level without changing it. SDL's full volume is 128, so a
    // source at 0.5 reads 64.
    EXPECT_EQ(Mix_Volume(sfx->channel(), -1), 64);

    mixer.SetFloat("Sfx", -6.f);  // a change reaches sounds already playing
    EXPECT_NEAR(sfx->effectiveVolume(), 0.25f, 0.003f);
    // 0.5 * 0.501 * 128 is 32.07, cut to 32. The music source stays at 128 because only its own
    // group and Master scale it.
    EXPECT_EQ(Mix_Volume(sfx->channel(), -1), 32);
    EXPECT_EQ(Mix_Volume(music->channel(), -1), 128);

    mixer.SetFloat("Master", -80.f);
    EXPECT_EQ(Mix_Volume(sfx->channel(), -1), 0);
    EXPECT_EQ(Mix_Volume(music->channel(), -1), 0);
    mixer.SetFloat("Master", 0.f);
    music->SetVolume(0.25f);  // a fade tweens the volume: each step is heard at once
    EXPECT_EQ(Mix_Volume(music->channel(), -1), 32);
}

TEST_F(AudioTest, OneShotsPlayOverTheSourceUntilTheirEnd) {
    AudioMixer mixer;
    AudioSource* source = MakeSource("long", &mixer);
    source->SetVolume(0.5f);
    source->PlayOneShot(AudioClip::Load("short"), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->channel(), -1);  // the main clip is not playing
    // Six frames of 0.1 pass the end of the half-second clip. A one-shot counts for isPlaying but
    // never shows up in channel().
    Seconds(0.6);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PlayDelayedWaitsRealSecondsOnTheVirtualClock) {
    AudioSource* source = MakeSource("long", &AudioMixer::main());
    Time::timeScale = 0.f;  // the audio clock ignores the time scale
    source->PlayDelayed(2.2f);
    // A source waiting for its delay already counts as playing, though its time stays 0 and it
    // holds no channel yet.
    Seconds(2.1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);
    EXPECT_EQ(source->channel(), -1);
    Seconds(0.2);
    EXPECT_GE(source->channel(), 0);
    EXPECT_NEAR(source->time(), 0.1f, 1e-3f);  // counted from the due moment, not the frame
    // The clip was due at 2.2 and lasts 2 seconds, so it ends at 4.2; the clock now stands at 4.3.
    Seconds(2.0);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PlaybackEndsLoopsStopsAndDisables) {
    AudioSource* once = MakeSource("short", &AudioMixer::main());
    AudioSource* looped = MakeSource("short", &AudioMixer::main());
    looped->loop = true;
    once->Play();
    looped->Play();
    Seconds(0.4);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 0.4f, 1e-3f);
    Seconds(0.3);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
    // 0.7 seconds have passed in all, and the half-second loop has wrapped once, which leaves 0.2.
    EXPECT_NEAR(looped->time(), 0.2f, 1e-3f);
    looped->gameObject()->SetActive(false);
    EXPECT_FALSE(looped->isPlaying());
    looped->gameObject()->SetActive(true);
    looped->Play();
    looped->Stop();
    EXPECT_FALSE(looped->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakePlaysWhenEnabled) {
    auto* go = GameObject::Create("music");
    // The object starts inactive so that the clip and playOnAwake are in place before OnEnable; on
    // an active object AddComponent would already have run it.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = AudioClip::Load("long");
    source->playOnAwake = true;
    EXPECT_FALSE(source->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, ClipsAreCachedAndAMissingOneIsNamed) {
    auto a = AudioClip::Load("short");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, AudioClip::Load("short"));
    EXPECT_NEAR(a->length(), 0.5f, 1e-3f);
    const int errors = Log::CountOf(Log::Level::Error);
    EXPECT_EQ(AudioClip::Load("no_such_sound"), nullptr);
    // The failed load returns null and logs exactly one error.
    EXPECT_EQ(Log::CountOf(Log::Level::Error), errors + 1);
    AudioSource* source = MakeSource("no_such_sound", &AudioMixer::main());
    source->Play();  // no clip: nothing happens
    EXPECT_FALSE(source->isPlaying());
}

// A clip's samples are read on its first play: loading costs no decoding, a sound never played
// never takes its memory, and a long one, once decoded, is kept only while something holds it.
TEST_F(AudioTest, EffectsDecodeOnTheirFirstPlay) {
    WriteWav(folder / "first_play.wav", 0.5f);
    WriteWav(folder / "never_played.wav", 0.5f);
    WriteWav(folder / "long_loop.wav", 8.f);  // over a megabyte once decoded
    auto never = AudioClip::Load("never_played");
    AudioSource* source = MakeSource("first_play", &AudioMixer::main());
    ASSERT_TRUE(source->clip && never);
    EXPECT_FALSE(source->clip->decoded());
    source->Play();
    EXPECT_TRUE(source->clip->decoded());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->clip->length(), 0.5f, 1e-3f);
    Seconds(0.6);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(never->decoded());

    auto loop = AudioClip::Load("long_loop");
    // Asking for the chunk decodes the samples, just as a first play does.
    ASSERT_TRUE(loop && loop->chunk());
    EXPECT_NEAR(loop->length(), 8.f, 1e-3f);
    EXPECT_EQ(AudioClip::Load("long_loop"), loop) << "shared while held";
    // A weak pointer watches the clip without holding it, so the reset below drops the last owner.
    const std::weak_ptr<AudioClip> held = loop;
    loop.reset();
    EXPECT_TRUE(held.expired()) << "the cache lets a long clip go";
}

// A sound announced as arriving later (the web build's background download): loading it before
// it arrives is no error and gives a silent clip that holders may keep; once the file is there,
// the same clip plays it. Music on its way is null until it arrives.
TEST_F(AudioTest, ASoundOnItsWayIsSilentThenPlaysFromTheSameClip) {
    const std::filesystem::path late = folder / "late.wav";
    const std::filesystem::path music = folder / "late_music.wav";
    LateFiles::Announce(late.string());
    LateFiles::Announce(music.string());
    const int errors = Log::CountOf(Log::Level::Error);
    EXPECT_TRUE(AudioClip::IsArriving("late"));
    auto clip = AudioClip::Load("late");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->chunk(), nullptr);
    EXPECT_EQ(clip->length(), 0.f);
    EXPECT_EQ(AudioClip::LoadStream("late_music"), nullptr);
    EXPECT_EQ(Log::CountOf(Log::Level::Error), errors);

    // The file must be complete on disk before its arrival is announced, since the clip reads it
    // from then on.
    WriteWav(late, 0.5f);
    LateFiles::Arrived(late.string());
    EXPECT_FALSE(AudioClip::IsArriving("late"));
    EXPECT_EQ(AudioClip::Load("late"), clip);
    EXPECT_NEAR(clip->length(), 0.5f, 1e-3f);
    EXPECT_NE(clip->chunk(), nullptr);
    WriteWav(music, 1.f);
    LateFiles::Arrived(music.string());
    EXPECT_TRUE(AudioClip::LoadStream("late_music"));
    // The list is global, so it is emptied here rather than left for later tests.
    LateFiles::Clear();
}

// The build's own sounds: Ogg Vorbis effects decode whole, music streams from its file on the one
// music stream, and a stale music voice never touches the stream a newer one owns.
TEST_F(AudioTest, ShippedOggEffectsDecodeAndMusicStreams) {
    AudioClip::SetFolder(std::string(PLANETEE_BINARY_DIR) + "/assets/audio");
    auto drive = AudioClip::Load("drive");
    ASSERT_TRUE(drive && drive->chunk());
    EXPECT_FALSE(drive->streamed());
    EXPECT_GT(drive->length(), 0.05f);
    auto music = AudioClip::LoadStream("music_0");
    ASSERT_TRUE(music && music->music());
    EXPECT_EQ(music->chunk(), nullptr);
    EXPECT_GE(music->length(), 20.f);
    EXPECT_LE(music->length(), 40.f);
    EXPECT_EQ(music, AudioClip::LoadStream("music_0"));  // shared while held

    AudioMixer mixer;
    AudioSource* first = MakeSource("music_0", &mixer);
    // MakeSource loaded the name as an effect; the streamed clip replaces it before anything
    // plays, so that effect is never decoded.
    first->clip = music;
    first->loop = true;
    first->outputGroup = AudioMixer::Group::Music;
    first->SetVolume(0.5f);
    first->Play();
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(first->channel(), -1);  // not on a mixer channel
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    mixer.SetFloat("Music", -6.f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);

    AudioSource* second = MakeSource("music_1", &mixer);
    second->clip = AudioClip::LoadStream("music_1");
    second->outputGroup = AudioMixer::Group::Music;
    ASSERT_TRUE(second->clip && second->clip->music());
    second->Play();  // takes the stream over
    // The second source has full volume under the same -6 dB group: 0.501 * 128 is cut to 64. The
    // value also shows that the first source's 32 did not carry over.
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    first->SetVolume(0.f);  // a stale voice changes nothing
    first->Stop();
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    second->Stop();
    EXPECT_FALSE(Mix_PlayingMusic());
    first->clip.reset();
    second->clip.reset();
}

TEST_F(AudioTest, NullBackendKeepsTimingWithoutADevice) {
    // The driver is picked when the system opens, so an open system must close first for the bad
    // name to count.
    AudioSystem::Instance().Close();
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    const int warnings = Log::CountOf(Log::Level::Warning);
    AudioSystem::Instance().Open();
    EXPECT_TRUE(AudioSystem::Instance().isNull());
    EXPECT_EQ(Log::CountOf(Log::Level::Warning), warnings + 1);

    AudioSource* source = MakeSource("short", &AudioMixer::main());
    ASSERT_TRUE(source->clip);
    EXPECT_NEAR(source->clip->length(), 0.5f, 1e-3f);
    source->Play();
    // With no device the clip's length still decides when playback ends, so isPlaying works while
    // channel() stays -1.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->channel(), -1);
    Seconds(0.6);
    EXPECT_FALSE(source->isPlaying());

    // The clip is let go before the system closes, and the driver is restored for whatever opens
    // it next.
    source->clip.reset();
    AudioSystem::Instance().Close();
    setenv("SDL_AUDIODRIVER", saved.empty() ? "dummy" : saved.c_str(), 1);
}

}  // namespace
