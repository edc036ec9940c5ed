#pragma once
#include <cstdio>
#include <deque>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/Recording.h"

namespace engine {

// The runner's side of --record and --replay: a recorder that appends the session's frames to a
// file as they run, and a replayer that hands a recorded session's frames back in order. Both
// tie into the places where outside things enter a frame: inputs, time steps, HTTP answers and
// the answers of OutsideAnswers.
class SessionRecorder {
public:
    // Starts the file with its header; false with a reason when it cannot be written.
    bool Open(const std::string& path, const Recording::Header& header, std::string& error);
    bool isOpen() const { return m_file != nullptr; }
    void Input(const Recording::Input& input) { m_frame.inputs.push_back(input); }
    void Automated(const Recording::Input& input) { m_frame.automated.push_back(input); }
    void Http(Recording::HttpAnswer answer) { m_frame.http.push_back(std::move(answer)); }
    void Answer(std::string channel, std::string value) {
        m_frame.answers.push_back({std::move(channel), std::move(value)});
    }
    // Writes the frame just run and flushes it, so a killed game leaves whole frames.
    void EndFrame(long number, double dt);
    // Closes the file with its end line.
    void Close(const std::string& reason);

private:
    std::FILE* m_file = nullptr;
    std::string m_path;
    Recording::Frame m_frame;
    double m_lastDt = -1.0;
    long m_lastFrame = 0;
    bool m_failing = false;
};

class SessionReplayer {
public:
    // Reads the whole file once to refuse a damaged one, then opens it again for the frames.
    bool Open(const std::string& path, std::string& error);
    const Recording::Header& header() const { return m_header; }
    // The next recorded frame; false at the end.
    bool Next(Recording::Frame& frame);
    long frames() const { return m_frames; }
    bool ended() const { return m_ended; }
    const std::string& endReason() const { return m_endReason; }

private:
    std::ifstream m_in;
    std::unique_ptr<RecordingReader> m_reader;
    Recording::Header m_header;
    long m_frames = 0;
    bool m_ended = false;
    std::string m_endReason;
};

}  // namespace engine
