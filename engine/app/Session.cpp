#include "engine/app/Session.h"

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

bool SessionRecorder::Open(const std::string& path, const Recording::Header& header, std::string& error) {
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file) {
        error = "cannot write the recording '" + path + "': " + std::strerror(errno);
        return false;
    }
    m_path = path;
    const std::string line = Recording::FormatHeader(header);
    if (std::fwrite(line.data(), 1, line.size(), m_file) != line.size() || std::fflush(m_file) != 0) {
        error = "cannot write the recording '" + path + "': " + std::strerror(errno);
        std::fclose(m_file);
        m_file = nullptr;
        return false;
    }
    return true;
}

void SessionRecorder::EndFrame(long number, double dt) {
    if (!m_file) return;
    m_frame.number = number;
    m_frame.dt = dt;
    const std::string line = Recording::FormatFrame(m_frame, m_lastDt);
    m_lastDt = dt;
    m_lastFrame = number;
    m_frame = Recording::Frame{};
    // One write per frame: what the kernel holds survives the process being killed.
    const bool ok = std::fwrite(line.data(), 1, line.size(), m_file) == line.size() && std::fflush(m_file) == 0;
    if (!ok && !m_failing) Log::Error(Log::Str("recording: cannot write '", m_path, "': ", std::strerror(errno)));
    m_failing = !ok;
}

void SessionRecorder::Close(const std::string& reason) {
    if (!m_file) return;
    const std::string line = Recording::FormatEnd(reason, m_lastFrame);
    std::fwrite(line.data(), 1, line.size(), m_file);
    std::fclose(m_file);
    m_file = nullptr;
    Log::Info(Log::Str("recording: ", m_lastFrame, " frames written to '", m_path, "' (", reason, ")"));
}

bool SessionReplayer::Open(const std::string& path, std::string& error) {
    {
        std::ifstream check(path, std::ios::binary);
        if (!check) {
            error = "cannot read the recording '" + path + "'";
            return false;
        }
        RecordingReader reader(check);
        Recording::Header header;
        Recording::Frame frame;
        bool ok = reader.ReadHeader(header);
        while (ok && reader.Next(frame)) {
        }
        if (!ok || !reader.error().empty()) {
            error = "the recording '" + path + "' is damaged (" + reader.error() + ")";
            return false;
        }
        m_frames = reader.lastFrame();
        m_ended = reader.ended();
        m_endReason = reader.endReason();
    }
    m_in.open(path, std::ios::binary);
    m_reader = std::make_unique<RecordingReader>(m_in);
    if (!m_in || !m_reader->ReadHeader(m_header)) {
        error = "cannot read the recording '" + path + "'";
        return false;
    }
    return true;
}

bool SessionReplayer::Next(Recording::Frame& frame) { return m_reader && m_reader->Next(frame); }

}  // namespace engine
