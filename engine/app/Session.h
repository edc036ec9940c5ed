#pragma once
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Recording.h"

namespace engine {

// The whole file into `out` (bytes as they are); false when it cannot be opened.
bool ReadWholeFile(const std::string& path, std::string& out);

// The runner's side of --record and --replay: a recorder that appends the session's frames to a
// file as they run, and a replayer that hands a recorded session's frames back in order. Both
// tie into the places where outside things enter a frame: inputs, time steps, HTTP answers and
// the answers of OutsideAnswers.
class SessionRecorder {
public:
    // Starts the file with its header; false with a reason when it cannot be written, when the
    // file exists and `replace` is not given, or when the start state is too large to record.
    bool Open(const std::string& path, const Recording::Header& header, bool replace, std::string& error);
    // The same onto an open stream (taken over), named `path` in messages.
    bool Open(std::FILE* file, const std::string& path, const Recording::Header& header, std::string& error);
    bool isOpen() const { return m_file != nullptr; }
    void Input(const Recording::Input& input) { m_frame.inputs.push_back(input); }
    void Automated(const Recording::Input& input) { m_frame.automated.push_back(input); }
    void Http(Recording::HttpAnswer answer) { m_frame.http.push_back(std::move(answer)); }
    void Answer(std::string channel, std::string value) {
        m_frame.answers.push_back({std::move(channel), std::move(value)});
    }
    // Writes the frame just run and flushes it, so a killed game leaves whole frames.
    void EndFrame(long number, double dt);
    // Closes the file with its end line and the end state. After a failed write nothing more is
    // written: the file then ends inside a line and replays as cut at the last whole frame.
    void Close(const std::string& reason, const Recording::EndState* state = nullptr);
    long framesWritten() const { return m_written; }

private:
    std::FILE* m_file = nullptr;
    std::string m_path;
    Recording::Frame m_frame;
    double m_lastDt = -1.0;
    long m_lastFrame = 0;
    long m_written = 0;
    bool m_failed = false;
    std::string m_failure;
};

// The end state of a session: the data folder's files as it leaves them (for a file that was
// there at the start and is not restored by a replay, the bytes after its start size, which is
// what the session appended) and the round report. The log is left out: it holds wall-clock
// figures.
class EndStateProbe {
public:
    // Notes the files in `folder` and their sizes before the session. `outputs` are files the
    // run writes on request (the report, statistics, screenshots), which are no part of the data
    // folder's state even when they lie in it.
    void Mark(const std::string& folder, const std::vector<std::string>& outputs = {});
    Recording::EndState Take(const std::string& reportPath) const;

private:
    std::string m_folder;
    std::map<std::string, uintmax_t> m_startSizes;
    std::vector<std::string> m_outputs;  // names relative to the folder
};

// Why `path` cannot be read as a recording or script, in words ("there is no such file", "it is a
// folder, not a file"); empty when it is a regular file that can be opened.
std::string CannotRead(const std::string& path);

class SessionReplayer {
public:
    // Reads the whole file once to refuse a damaged one, then opens it again for the frames.
    bool Open(const std::string& path, std::string& error);
    const Recording::Header& header() const { return m_header; }
    // The next recorded frame; false at the end.
    bool Next(Recording::Frame& frame);
    long frames() const { return m_frames; }
    bool ended() const { return m_ended; }
    bool cutShort() const { return m_cut; }
    const std::string& endReason() const { return m_endReason; }
    const std::optional<Recording::EndState>& endState() const { return m_endState; }
    int version() const { return m_version; }

private:
    std::ifstream m_in;
    std::unique_ptr<RecordingReader> m_reader;
    Recording::Header m_header;
    long m_frames = 0;
    bool m_ended = false;
    bool m_cut = false;
    std::string m_endReason;
    std::optional<Recording::EndState> m_endState;
    int m_version = Recording::version;
};

}  // namespace engine
