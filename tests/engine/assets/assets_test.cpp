// Checks the build's generated assets: every sprite of the art manifest was rasterized at its
// declared size, and every sound of the sounds description was synthesized as a clean, audible WAV
// and shipped as an Ogg Vorbis file of the same format and length.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

const std::string kArtDir = std::string(PLANETEE_BINARY_DIR) + "/assets/art/";
const std::string kWavDir = std::string(PLANETEE_BINARY_DIR) + "/audio-wav/";
const std::string kAudioDir = std::string(PLANETEE_BINARY_DIR) + "/assets/audio/";

// Slurps the file byte for byte through stream iterators. A file that cannot be opened gives an
// empty vector rather than an error, so callers check the size before indexing.
std::vector<unsigned char> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The false argument turns parse exceptions off: a missing or malformed file comes back as a
// discarded value, which the tests assert on before they index into it.
nlohmann::json ReadJson(const std::string& path)
{
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

// PNG stores its integers most significant byte first, so 00 00 01 00 reads as 256. Nothing is
// bounds-checked here: the caller must know that at + 3 is inside the buffer.
uint32_t BigEndian32(const std::vector<unsigned char>& b, size_t at)
{
    // The bytes are widened to unsigned before shifting, so a top byte of 0x80 or more cannot run
    // into the sign bit of an int.
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

uint32_t LittleEndian32(const std::vector<unsigned char>& b, size_t at)
{
    return b[at] | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) | (uint32_t(b[at + 3]) << 24);
}

struct Wav {
    int sampleRate = 0;
    int channels = 0;
    // Doubles as the validity flag: 0 means that the file was missing or rejected, and the other
    // fields are then not to be relied on.
    int bits = 0;
    std::vector<int16_t> samples;
};

// Reads a canonical PCM WAV (RIFF, "fmt " then "data"); leaves bits at 0 when malformed.
Wav ReadWav(const std::string& path)
{
    Wav wav;
    const auto b = ReadAll(path);
    // The size test comes first because the fixed offsets below reach up to byte 43; an absent
    // file, read as empty, also leaves here with bits at 0.
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt ") {
        return wav;
    }
    wav.channels = b[22] | (b[23] << 8);
    wav.sampleRate = static_cast<int>(LittleEndian32(b, 24));
    wav.bits = b[34] | (b[35] << 8);
    const uint32_t bytes = LittleEndian32(b, 40);
    // The data chunk has to start right at byte 36. A file with another chunk between "fmt " and
    // "data" is treated as malformed, and bits goes back to 0 to say so.
    if (std::string(b.begin() + 36, b.begin() + 40) != "data" || 44 + bytes > b.size()) {
        wav.bits = 0;
        return wav;
    }
    for (size_t i = 44; i + 1 < 44 + bytes; i += 2) {
        // Going through int16_t restores the sign: bytes FF FF combine to 65535 and become -1.
        wav.samples.push_back(static_cast<int16_t>(b[i] | (b[i + 1] << 8)));
    }
    return wav;
}

struct Ogg {
    bool vorbis = false;  // the first packet is a Vorbis identification header
    int channels = 0;
    int sampleRate = 0;
    uint64_t samples = 0;  // the last page's granule position: the stream's length in samples
};

// Reads the Vorbis identification header and the final granule position of an Ogg file.
Ogg ReadOgg(const std::string& path)
{
    Ogg ogg;
    const auto b = ReadAll(path);
    if (b.size() < 58 || std::string(b.begin(), b.begin() + 4) != "OggS") return ogg;
    const size_t packet = 27 + b[26];  // after the first page's segment table
    if (packet + 16 > b.size() || b[packet] != 1 || std::string(b.begin() + packet + 1, b.begin() + packet + 7) != "vorbis")
        return ogg;
    ogg.vorbis = true;
    ogg.channels = b[packet + 11];
    ogg.sampleRate = static_cast<int>(LittleEndian32(b, packet + 12));
    for (size_t at = b.size() - 27; at > 0; --at) {
        if (b[at] == 'O' && b[at + 1] == 'g' && b[at + 2] == 'g' && b[at + 3] == 'S') {
            ogg.samples = LittleEndian32(b, at + 6) | (uint64_t(LittleEndian32(b, at + 10)) << 32);
            break;
        }
    }
    return ogg;
}

TEST(GeneratedArt, EverySpriteIsRasterizedAtItsManifestSize)
{
    const auto manifest = ReadJson(kArtDir + "manifest.json");
    ASSERT_FALSE(manifest.is_discarded()) << "missing or invalid " << kArtDir << "manifest.json";
    ASSERT_GT(manifest["sprites"].size(), 0u);
    for (const auto& sprite : manifest["sprites"]) {
        const std::string name = sprite["name"];
        const auto png = ReadAll(kArtDir + name + ".png");
        // 24 bytes cover the 8-byte signature, the chunk length, the "IHDR" tag at 12, the width
        // at 16 and the height at 20, so the reads below stay in range.
        ASSERT_GE(png.size(), 24u) << name << ".png is missing";
        EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR") << name;
        EXPECT_EQ(BigEndian32(png, 16), sprite["width"].get<uint32_t>()) << name;
        EXPECT_EQ(BigEndian32(png, 20), sprite["height"].get<uint32_t>()) << name;
        const auto& pivot = sprite["pivot"];
        EXPECT_TRUE(pivot[0] >= 0.0 && pivot[0] <= 1.0 && pivot[1] >= 0.0 && pivot[1] <= 1.0) << name;
        if (sprite.contains("border")) {
            const auto& b = sprite["border"];
            // Strictly less, so that at least one pixel is left between opposite borders: with 10
            // and 10, the sprite must be 21 or wider. Entries 0 and 2 are taken against the width,
            // 1 and 3 against the height.
            EXPECT_LT(b[0].get<int>() + b[2].get<int>(), sprite["width"].get<int>()) << name << ": 9-slice borders overlap";
            EXPECT_LT(b[1].get<int>() + b[3].get<int>(), sprite["height"].get<int>()) << name << ": 9-slice borders overlap";
        }
    }
}

TEST(GeneratedAudio, EverySoundIsAnAudibleCleanWavShippedAsOggVorbis)
{
    const auto description = ReadJson(std::string(PLANETEE_SOURCE_DIR) + "/GameAssets/Audio/sounds.json");
    ASSERT_FALSE(description.is_discarded());
    for (const auto& [name, sound] : description["sounds"].items()) {
        const Wav wav = ReadWav(kWavDir + name + ".wav");
        ASSERT_EQ(wav.bits, 16) << name << ".wav is missing or not 16-bit PCM";
        EXPECT_EQ(wav.channels, 1) << name;
        ASSERT_FALSE(wav.samples.empty()) << name;
        // The shipped file: Vorbis at the same rate, exactly as long (loops stay gapless).
        const Ogg ogg = ReadOgg(kAudioDir + name + ".ogg");
        ASSERT_TRUE(ogg.vorbis) << name << ".ogg is missing or not Ogg Vorbis";
        EXPECT_EQ(ogg.channels, 1) << name;
        EXPECT_EQ(ogg.sampleRate, wav.sampleRate) << name;
        EXPECT_EQ(ogg.samples, wav.samples.size()) << name;
        int peak = 0;
        for (int16_t s : wav.samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        // Normalized near full scale but never clipped.
        EXPECT_GT(peak, 16000) << name << " is too quiet";
        EXPECT_LT(peak, 32767) << name << " clips";
        const double seconds = static_cast<double>(wav.samples.size()) / wav.sampleRate;
        if (sound.value("loop", false)) {
            EXPECT_GE(seconds, 20.0) << name;
            EXPECT_LE(seconds, 40.0) << name;
        } else {
            // One-shots end on silence: a non-zero last sample is an audible click.
            EXPECT_LT(std::abs(wav.samples.back()), 64) << name << " ends with a click";
            EXPECT_LT(seconds, 8.0) << name;
        }
    }
}

}  // namespace
