/*
 * Reads, replaces, appends to and sets aside files through POSIX calls, reporting failure as false
 * plus an optional message. Replacing goes in a fixed order: write a temporary file, fsync it,
 * close it, rename it over the target, then sync the folder. Writes and appends both pass through
 * WriteAll, which uses the replaceable function in s_write. The system-call failures take their
 * message from errno, so that message is built before any clean-up call.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace engine {

namespace {

// Reads errno, so call it before close or unlink, which may overwrite it. It returns false so that
// a caller can return its result directly.
bool Failed(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

ssize_t SystemWrite(int fd, const void* data, size_t size) { return ::write(fd, data, size); }

std::atomic<AtomicFile::WriteFunction> s_write{&SystemWrite};

// Loops because a write may take only part of the data: if 4 of 10 bytes are taken, the next round
// starts at byte 4 with 6 left. The function pointer is loaded once, so a swap never takes effect
// in the middle of a call.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
    const AtomicFile::WriteFunction write = s_write.load();
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // Zero bytes written would loop forever, and errno would not be set, so it is turned into
        // an I/O error that the caller can report.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable.
void SyncFolder(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent path, so its folder is the current one. A failure here is not
    // reported, because the rename has already happened.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return stamp;
}

}  // namespace

void AtomicFile::SetWriteFunction(WriteFunction write) { s_write.store(write ? write : &SystemWrite); }

bool AtomicFile::Write(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Failed(error, "cannot create " + temp);
    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // pointing at incomplete contents.
    if (!WriteAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0) {
        Failed(error, "cannot write " + temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        Failed(error, "cannot close " + temp);
        ::unlink(temp.c_str());
        return false;
    }
    // The temporary file sits beside the target, hence on the same file system, where rename
    // replaces the target in one step. On failure the old target is untouched and the temporary
    // file is removed.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Failed(error, "cannot replace " + path);
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(path);
    return true;
}

bool AtomicFile::Write(const std::string& path, std::string_view text, std::string* error) {
    return Write(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

bool AtomicFile::Read(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, std::string* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Failed(error, "cannot open " + path);
    struct stat st {};
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (::fstat(fd, &st) != 0 || st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxBytes) {
        if (error) *error = path + " is not a regular file of at most " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return false;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < out.size()) {
        // A read may return fewer bytes than asked for, so done marks where the next one
        // continues. If the file shrank after fstat, the loop ends early and out is cut to what
        // was read.
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(done);
    return true;
}

bool AtomicFile::AppendLine(const std::string& path, std::string_view line, std::string* error) {
    // Reading is needed as well as appending, because the file's last byte is looked at below.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return Failed(error, "cannot open " + path);
    std::string text;
    struct stat st {};
    // Starts as a line end so that an empty file, or one whose last byte cannot be read, gets no
    // extra line end.
    char last = '\n';
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
        text += '\n';
    text += line;
    // A line that brings its own line end does not get a second one; an empty line still produces
    // one.
    if (text.empty() || text.back() != '\n') text += '\n';
    const bool ok = WriteAll(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (!ok) Failed(error, "cannot append to " + path);
    ::close(fd);
    return ok;
}

bool AtomicFile::SetAside(const std::string& path, size_t keep, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file(path);
    const std::string prefix = file.filename().string() + ".corrupt-";
    std::string target = path + ".corrupt-" + UtcStamp();
    // Two files set aside within the same second would share a name, so "-1", "-2" and so on are
    // added until the name is free. Without this, the rename would replace the earlier copy.
    for (int n = 1; fs::exists(target, ec); ++n) target = path + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
    fs::rename(file, target, ec);
    if (ec) {
        if (error) *error = "cannot set aside " + path + ": " + ec.message();
        return false;
    }
    std::vector<fs::path> kept;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename().string().starts_with(prefix)) kept.push_back(entry.path());
    std::sort(kept.begin(), kept.end());  // the UTC stamps sort oldest first
    // Adding keep to i, rather than subtracting it from the size, avoids unsigned wrap-around when
    // there are fewer files than keep. With 5 files and keep 3, indexes 0 and 1 are removed. A
    // failed removal does not change the result, as the file itself has already been moved.
    for (size_t i = 0; i + keep < kept.size(); ++i) fs::remove(kept[i], ec);
    return true;
}

}  // namespace engine
