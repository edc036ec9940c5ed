/*
 * Writes a running session to a recording, reads one back frame by frame, and takes the digests by
 * which two runs are compared. While recording, events gather in one pending frame, and each
 * EndFrame formats it, writes it and starts an empty one; Close adds the end line. A replay parses
 * the whole file once to check it and learn how it ended, then opens it again to hand out frames.
 * The end state depends on order: Mark notes file sizes before the session, and Take compares
 * against them afterwards.
 */
#include "engine/app/Session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace {
namespace fs = std::filesystem;

// The log is not part of the end state: it holds wall-clock times and the run's own paths.
constexpr const char* kLogFile = "planetee.log";

bool IsStateFile(const std::string& name) {
    const auto& names = Recording::stateFiles();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The regular files under `folder` but the log, by their names relative to it.
template <typename Visit>
void EachFile(const std::string& folder, Visit visit) {
    // Errors go into `ec` instead of being thrown: a folder that cannot be opened gives no visits,
    // and a failed step ends the walk. An error on a single entry only skips it, since the next
    // successful increment clears `ec`.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // Names use forward slashes, the same form Mark gives its outputs, so the two compare as
        // plain strings. Only a log directly in the folder matches the log's name; one in a
        // subfolder is visited.
        const std::string name = fs::relative(it->path(), folder, ec).generic_string();
        if (ec || name == kLogFile) continue;
        visit(name, it->path());
    }
}

std::string Megabytes(size_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}
}  // namespace

// `out` is left untouched when the file cannot be opened. An empty file succeeds and gives an
// empty string.
bool ReadWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

// The kind of file is settled with stat before anything is opened, because opening a pipe for
// reading would block until a writer appears. stat follows symbolic links, so a link is judged by
// its target.
std::string CannotRead(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return "there is no such file";
        if (errno == EACCES) return "it may not be read (permission denied)";
        return std::string("it cannot be read (") + std::strerror(errno) + ")";
    }
    if (S_ISDIR(st.st_mode)) return "it is a folder, not a file";
    if (S_ISFIFO(st.st_mode)) return "it is a pipe, not a file";
    if (!S_ISREG(st.st_mode)) return "it is a device or a socket, not a file";
    // Opening the file tests the permission for real; the descriptor is closed at once and nothing
    // is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == EACCES) return "it may not be read (permission denied)";
        return std::string("it cannot be read (") + std::strerror(errno) + ")";
    }
    ::close(fd);
    return {};
}

// Every refusal comes before the fopen below, whose "wb" mode empties an existing file.
bool SessionRecorder::Open(const std::string& path, const Recording::Header& header, bool replace, std::string& error) {
    const std::string line = Recording::FormatHeader(header);
    if (line.size() > Recording::maxLine) {
        // The reader would refuse the file: say so now rather than after the session.
        std::string largest;
        size_t largestSize = 0, total = 0;
        for (const auto& [name, content] : header.files) {
            const size_t size = content ? content->size() : 0;
            total += size;
            // The strict comparison keeps the first name in map order when two files tie. With no
            // content at all, `largest` stays empty.
            if (size > largestSize) largest = name, largestSize = size;
        }
        // The limit is shown as half of maxLine because hex takes two characters per byte: a line
        // of 64 MB holds at most 32.0 MB of files.
        error = "cannot record into '" + path + "': the data folder's files come to " + Megabytes(total) + " (" +
                largest + " " + Megabytes(largestSize) + "), more than a recording holds (" +
                Megabytes(Recording::maxLine / 2) + ")";
        return false;
    }
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status)) {
            error = "cannot record into '" + path + "': it is not a file";
            return false;
        }
        if (!replace) {
            error = "cannot record into '" + path +
                    "': the file already exists; give another name, or --record-replace to replace it";
            return false;
        }
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write the recording '" + path + "': " + std::strerror(errno);
        return false;
    }
    return Open(file, path, header, error);
}

// The stream belongs to the recorder from here on, so a failed header write closes it too. m_file
// is then null, which turns later EndFrame and Close calls into no-ops.
bool SessionRecorder::Open(std::FILE* file, const std::string& path, const Recording::Header& header,
                           std::string& error) {
    m_file = file;
    m_path = path;
    // Unbuffered: a line is in the kernel's hands once written, and a failed write leaves nothing
    // behind in a buffer to come out later.
    std::setvbuf(m_file, nullptr, _IONBF, 0);
    const std::string line = Recording::FormatHeader(header);
    if (std::fwrite(line.data(), 1, line.size(), m_file) != line.size()) {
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
    // The pending frame is taken and reset before the failure check, so events do not pile up in
    // memory when a session runs on after a failed write.
    const Recording::Frame frame = std::move(m_frame);
    m_frame = Recording::Frame{};
    if (m_failed) return;
    // m_lastDt starts at -1, which no real time step equals, so the first frame carries its dt.
    const std::string line = Recording::FormatFrame(frame, m_lastDt);
    m_lastDt = dt;
    // This moves before the write and m_written only after it. If frame 41 fails, m_lastFrame is
    // 41 and m_written is 40, but Close then writes no end line, so the 41 never reaches the file.
    m_lastFrame = number;
    // One write per frame: what the kernel holds survives the process being killed.
    if (std::fwrite(line.data(), 1, line.size(), m_file) == line.size()) {
        m_written = number;
        return;
    }
    // A part of the line may be in the file: nothing more is written, so it reads as cut there.
    m_failed = true;
    m_failure = errno ? std::strerror(errno) : "a short write";
    Log::Error(Log::Str("recording: cannot write frame ", number, " to '", m_path, "' (", m_failure,
                        "); the recording stops at frame ", m_written));
}

void SessionRecorder::Close(const std::string& reason, const Recording::EndState* state) {
    if (!m_file) return;
    if (!m_failed) {
        const std::string line = Recording::FormatEnd(reason, m_lastFrame, state);
        if (std::fwrite(line.data(), 1, line.size(), m_file) != line.size()) {
            m_failed = true;
            m_failure = errno ? std::strerror(errno) : "a short write";
        }
    }
    // fclose can itself report an error, so its result counts towards success. The pointer is
    // cleared either way, which makes a second Close harmless.
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (m_failed || !closed)
        Log::Warning(Log::Str("recording: ", m_written, " frames written to '", m_path, "' (", reason,
                              "), without its end (", m_failed ? m_failure : std::string(std::strerror(errno)),
                              "): it replays as cut short"));
    else
        Log::Info(Log::Str("recording: ", m_written, " frames written to '", m_path, "' (", reason, ")"));
}

void EndStateProbe::Mark(const std::string& folder, const std::vector<std::string>& outputs) {
    m_folder = folder;
    m_startSizes.clear();
    m_outputs.clear();
    std::error_code ec;
    // The weakly canonical form also resolves paths whose last parts do not exist yet, as with a
    // report that is written only at the end.
    const fs::path base = fs::weakly_canonical(folder, ec);
    for (const std::string& output : outputs) {
        if (output.empty()) continue;
        const fs::path path = fs::weakly_canonical(output, ec);
        if (ec) continue;
        const fs::path relative = path.lexically_relative(base);
        // With the folder /data, /data/out/report.json becomes out/report.json and is kept, while
        // /tmp/report.json becomes ../tmp/report.json and is dropped as lying outside.
        if (!relative.empty() && *relative.begin() != "..") m_outputs.push_back(relative.generic_string());
    }
    EachFile(folder, [&](const std::string& name, const fs::path& path) {
        // A replay restores the state files, so they are compared whole.
        if (IsStateFile(name)) return;
        std::error_code ec;
        const uintmax_t size = fs::file_size(path, ec);
        // A file whose size cannot be read gets no entry, so Take digests it whole like a new one.
        if (!ec) m_startSizes[name] = size;
    });
}

Recording::EndState EndStateProbe::Take(const std::string& reportPath) const {
    Recording::EndState state;
    EachFile(m_folder, [&](const std::string& name, const fs::path& path) {
        if (std::find(m_outputs.begin(), m_outputs.end(), name) != m_outputs.end()) return;
        std::string bytes;
        if (!ReadWholeFile(path.string(), bytes)) return;
        // For a start size of 100, a file now of 130 bytes is digested over its last 30, one still
        // of 100 is left out, and one shrunk to 80 is digested whole. Files without an entry, new
        // ones and state files, are digested whole as well.
        const auto start = m_startSizes.find(name);
        if (start != m_startSizes.end()) {
            // What the session added to a file it found; nothing added is as if never touched.
            if (start->second < bytes.size())
                bytes.erase(0, static_cast<size_t>(start->second));
            else if (start->second == bytes.size())
                return;
        }
        state.files[name] = Recording::Digest(bytes);
    });
    std::string report;
    if (!reportPath.empty() && ReadWholeFile(reportPath, report)) {
        state.hasReport = true;
        state.report = Recording::Digest(report);
        state.rounds = Recording::ReportRounds(report);
    }
    return state;
}

bool SessionReplayer::Open(const std::string& path, std::string& error) {
    if (std::string why = CannotRead(path); !why.empty()) {
        error = why;
        return false;
    }
    {
        std::ifstream check(path, std::ios::binary);
        if (!check) {
            error = std::string("it cannot be read (") + std::strerror(errno) + ")";
            return false;
        }
        RecordingReader reader(check);
        Recording::Header header;
        Recording::Frame frame;
        bool ok = reader.ReadHeader(header);
        while (ok && reader.Next(frame)) {
        }
        // Next returns false both at the end and on damage; only the error text tells them apart.
        // A recording that merely stops early has no error and is accepted.
        if (!ok || !reader.error().empty()) {
            error = "the recording '" + path + "' is damaged (" + reader.error() + ")";
            return false;
        }
        m_frames = reader.lastFrame();
        m_ended = reader.ended();
        // Broader than the reader's own cutShort: a file that stops after a whole frame line but
        // has no end line also counts as cut.
        m_cut = !reader.ended();
        m_endReason = reader.endReason();
        m_endState = reader.endState();
        m_version = reader.version();
    }
    m_in.open(path, std::ios::binary);
    // The reader holds a reference to m_in, so the stream must live as long as it does. Reading
    // the header here leaves it at the first frame, ready for Next.
    m_reader = std::make_unique<RecordingReader>(m_in);
    if (!m_in || !m_reader->ReadHeader(m_header)) {
        error = std::string("it cannot be read a second time (") + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

// Before Open there is no reader, and the call returns false as at the end of a recording.
bool SessionReplayer::Next(Recording::Frame& frame) { return m_reader && m_reader->Next(frame); }

}  // namespace engine
