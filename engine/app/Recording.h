#pragma once
#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/InputScript.h"
#include "engine/math/Vector.h"

namespace engine {

// A recorded session (--record FILE, --replay FILE), one JSON object per line (README.md,
// "Recording a session"):
//   {"recording": "planetee", "version": 1, "build": "...", "data": "...", "seed": 7, "options": {...},
//    "window": [540, 960], "locale": "fr_FR", "files": {"product.sav": "<hex>" | null, ...}}
//   {"f": 1, "dt": 0.016666667, "in": [["down", 540, 760, 0], ["back"]], "http": [[0, 200, "1700000000", ""]],
//    "ans": [["rewarded-video", "watched"]], "auto": [["up", 540, 760, 0]]}
//   {"f": 2}
//   ...
//   {"end": "quit", "f": 2, "state": {"report": {"whole": "<digest>", "rounds": ["<digest>", ...]} | null,
//    "files": {"product.sav": "<digest>", ...}}}
// Frames are numbered from 1 without gaps; `dt` (seconds of real time) is left out when it equals
// the previous frame's. `in` are the inputs delivered before the frame, in order; `http` the
// network answers delivered at its start ([request number, status, body, error]); `ans` the other
// outside answers taken during it, in order; `auto` the inputs the built-in player made inside it
// (made again on replay, and compared). The writer appends and flushes a line per frame, so a
// killed game leaves whole frames and at most one cut line, which the reader drops. The end line
// holds the end state in digests, which a replay compares with its own. Version 1 recordings (no
// locale, no end state) are still read.
struct Recording {
    static constexpr int version = 2;
    // Longest line a reader accepts (the header carries the start state's files in hex).
    static constexpr size_t maxLine = 64u << 20;
    // The files of the data folder that make its state (restored before a replay).
    static const std::vector<std::string>& stateFiles();
    // The outside answers a recording may hold, each with the values it may take.
    static const std::map<std::string, std::vector<std::string>>& answerChannels();

    struct Input {
        enum class Kind { Pointer, Back, Focus, Pause };
        Kind kind = Kind::Pointer;
        PointerPhase phase = PointerPhase::Down;
        Vector2 point;
        int pointerId = 0;
        bool flag = false;  // Focus: focused; Pause: paused
        bool operator==(const Input& o) const;
    };
    struct HttpAnswer {
        uint64_t request = 0;
        long status = 0;
        std::string body;
        std::string error;
    };
    struct Answer {
        std::string channel;
        std::string value;
    };
    struct Frame {
        long number = 0;
        double dt = 0.0;
        std::vector<Input> inputs;
        std::vector<HttpAnswer> http;
        std::vector<Answer> answers;
        std::vector<Input> automated;
    };
    struct Header {
        std::string build;
        std::string data;
        uint32_t seed = 0;
        std::optional<double> fixedDt;
        int autoplayRounds = 0;
        bool monkey = false;
        std::string scene;
        std::string panel;
        std::string timeServiceUrl;
        int windowWidth = 540;
        int windowHeight = 960;
        // The locale the game took its language and number formats from ("fr_FR"); empty in a
        // version 1 recording, whose replay takes the replaying machine's.
        std::string locale;
        // File name to content; no value: the file did not exist.
        std::map<std::string, std::optional<std::string>> files;
    };

    // What a session left behind, in digests: the round report (each round's entry and the whole
    // file) and the data folder's files (each file's bytes written during the session).
    struct EndState {
        bool hasReport = false;
        std::string report;               // the whole report file
        std::vector<std::string> rounds;  // one per round entry, in order
        std::map<std::string, std::string> files;
        bool operator==(const EndState&) const = default;
        // What differs from `recorded`, in words ("the report differs from round 7 (6 rounds; the
        // recording has 9)", "product.sav differs"); empty when nothing does.
        std::vector<std::string> Differences(const EndState& recorded) const;
    };
    // The digests of a report file's round entries (a JSON object with a "rounds" array, or JSON
    // lines, one entry a line).
    static std::vector<std::string> ReportRounds(const std::string& bytes);
    static std::string Digest(const std::string& bytes);

    static std::string FormatHeader(const Header& header);
    // The frame's line; `previousDt` decides whether dt is written.
    static std::string FormatFrame(const Frame& frame, double previousDt);
    static std::string FormatEnd(const std::string& reason, long lastFrame, const EndState* state = nullptr);
    static std::string FormatInput(const Input& input);  // for log lines

    static std::string Hex(const std::string& bytes);
    static bool Unhex(const std::string& hex, std::string& out);
};

// Reads a recording line by line from a stream. Every method returns false with a one-line
// reason in `error()` on a damaged recording. A cut last line (no newline at the end) ends the
// frames as if the file ended before it.
class RecordingReader {
public:
    explicit RecordingReader(std::istream& in) : m_in(in) {}

    bool ReadHeader(Recording::Header& header);
    // The next frame; false at the end (check `error()` and `ended()`).
    bool Next(Recording::Frame& frame);
    const std::string& error() const { return m_error; }
    // Whether the recording closed with an end line, and why ("quit", "window closed", ...).
    bool ended() const { return m_ended; }
    const std::string& endReason() const { return m_endReason; }
    // The end state the end line holds; none in a version 1 recording or when the session did not start.
    const std::optional<Recording::EndState>& endState() const { return m_endState; }
    int version() const { return m_version; }
    bool cutShort() const { return m_cut; }
    long lastFrame() const { return m_lastFrame; }

private:
    bool ReadLine(std::string& line);
    bool Fail(const std::string& why);

    std::istream& m_in;
    std::string m_error;
    long m_line = 0;
    long m_lastFrame = 0;
    double m_dt = 0.0;
    bool m_ended = false;
    bool m_cut = false;
    std::string m_endReason;
    std::optional<Recording::EndState> m_endState;
    int m_version = Recording::version;
};

}  // namespace engine
