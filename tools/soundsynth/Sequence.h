#pragma once
#include <string>
#include <vector>

namespace soundsynth {

// A line of notes written as text: "C5/1 E5/0.5@0.7 C4+E4+G4/4 -/2". Each token is a
// note name (or several joined by '+', or '-' for a rest), '/' and a length in beats,
// optionally '@' and a velocity; 'x' is an unpitched hit. '|' marks bars and is skipped.
class Sequence {
public:
    struct Note {
        float beat = 0.0f;
        float beats = 1.0f;
        float freq = 440.0f;
        float velocity = 1.0f;
    };

    static Sequence Parse(const std::string& text);
    // Frequency of a note name such as "A4", "F#3" or "Bb2"; 0 when it is not one.
    static float NoteFrequency(const std::string& name);

    std::vector<Note> notes;
    float lengthBeats = 0.0f;
};

}  // namespace soundsynth
