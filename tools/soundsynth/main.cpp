// soundsynth SOUNDS_JSON NAME OUT_WAV: renders one sound of the description to a WAV file.
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "SoundRenderer.h"
#include "WavFile.h"

// Exits with 2 for wrong usage and 1 when reading, rendering or writing fails. The output file is
// written only after rendering has succeeded.
int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: soundsynth SOUNDS_JSON NAME OUT_WAV\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "soundsynth: cannot open " << argv[1] << "\n";
        return 1;
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // check catches together with a missing "sounds" key.
    nlohmann::json description = nlohmann::json::parse(in, nullptr, false);
    if (description.is_discarded() || !description.contains("sounds")) {
        std::cerr << "soundsynth: " << argv[1] << " is not a sounds description\n";
        return 1;
    }
    const soundsynth::SoundRenderer renderer(std::move(description));
    std::vector<float> samples;
    // Parsing proves only the syntax. A track without "instrument" or a value of the wrong type
    // throws during rendering and is reported here with the sound's name.
    try {
        if (!renderer.Render(argv[2], samples)) {
            std::cerr << "soundsynth: no sound named " << argv[2] << "\n";
            return 1;
        }
    } catch (const nlohmann::json::exception& e) {
        std::cerr << "soundsynth: " << argv[2] << ": " << e.what() << "\n";
        return 1;
    }
    if (!soundsynth::WavFile::Write(argv[3], samples, static_cast<int>(renderer.SampleRate()))) {
        std::cerr << "soundsynth: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
