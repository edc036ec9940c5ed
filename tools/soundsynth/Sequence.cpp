/*
 * Turns note text into a list of timed frequencies. Parse walks the tokens with a running beat
 * position, peels velocity and length off each one, and hands the remaining names to
 * NoteFrequency. Times stay in beats, so the caller applies the tempo.
 */
#include "Sequence.h"

#include <cctype>
#include <cmath>
#include <sstream>

namespace soundsynth {

float Sequence::NoteFrequency(const std::string& name)
{
    static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2) {
        return 0.0f;
    }
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') {
        return 0.0f;
    }
    int semitone = kSemitones[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    // Requiring a digit here keeps std::stoi from being given text without a number.
    if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) {
        return 0.0f;
    }
    const int octave = std::stoi(name.substr(i));
    // Octaves start at C: A4 gives 5 * 12 + 9 = 69, hence 440 Hz, and Bb2 gives 46, about 116.5
    // Hz.
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

Sequence Sequence::Parse(const std::string& text)
{
    Sequence seq;
    std::istringstream in(text);
    std::string token;
    float beat = 0.0f;
    while (in >> token) {
        if (token == "|") {
            continue;
        }
        float velocity = 1.0f;
        const size_t at = token.find('@');
        if (at != std::string::npos) {
            velocity = std::stof(token.substr(at + 1));
            token = token.substr(0, at);
        }
        float beats = 1.0f;
        const size_t slash = token.find('/');
        if (slash != std::string::npos) {
            beats = std::stof(token.substr(slash + 1));
            token = token.substr(0, slash);
        }
        std::istringstream names(token);
        std::string name;
        while (std::getline(names, name, '+')) {
            // "x" is a hit of an unpitched instrument (drums).
            const float freq = name == "x" ? 440.0f : NoteFrequency(name);
            // A rest has frequency 0 and adds no note, but its length still moves the beat on.
            if (freq > 0.0f) {
                seq.notes.push_back({beat, beats, freq, velocity});
            }
        }
        // Advanced once per token, so the notes of a chord share one start beat.
        beat += beats;
    }
    seq.lengthBeats = beat;
    return seq;
}

}  // namespace soundsynth
