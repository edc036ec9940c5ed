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
//    "window": [540, 960], "files": {"product.sav": "<hex>" | null, ...}}
//   {"f": 1, "dt": 0.016666667, "in": [["down", 540, 760, 0], ["back"]], "http": [[0, 200, "1700000000", ""]],
//    "ans": [["rewarded-video", "watched"]], "auto": [["up", 540, 760, 0]]}
//   {"f": 2}
//   ...
//   {"end": "quit", "f": 2}
// Frames are numbered from 1 without gaps; `dt` (seconds of real time) is left out when it equals
// the previous frame's. `in` are the inputs delivered before the frame, in order; `http` the
// network answers delivered at its start ([request number, status, body, error]); `ans` the other
// outside answers taken during it, in order; `auto` the inputs the built-in player made inside it
// (made again on replay, and compared). The writer appends and flushes a line per frame, so a
// killed game leaves whole frames and at most one cut line, which the reader drops.
struct Recording {
    static constexpr int version = 1;
    // The files of the data folder that make its state (restored before a replay).
    static const std::vector<std::string>& stateFiles();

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
        // File name to content; no value: the file did not exist.
        std::map<std::string, std::optional<std::string>> files;
    };

    static std::string FormatHeader(const Header& header);
    // The frame's line; `previousDt` decides whether dt is written.
    static std::string FormatFrame(const Frame& frame, double previousDt);
    static std::string FormatEnd(const std::string& reason, long lastFrame);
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
};

}  // namespace engine
