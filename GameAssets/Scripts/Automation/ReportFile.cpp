/*
 * Keeps a JSON document holding one keyed list up to date on disk without rewriting the items that
 * no longer change. Each Write starts after the items settled by earlier calls and puts the later
 * ones and the closing brackets over the old tail. The descriptor stays open between calls; once
 * it is closed, the next Write truncates the file and asks for the items from index 0 again, so
 * item must still answer for settled ones.
 */
#include "Automation/ReportFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Game::Automation {

namespace {
std::string Separator(size_t index) { return index == 0 ? "\n  " : ",\n  "; }
std::string Ending(size_t count) { return count == 0 ? "]}\n" : "\n]}\n"; }
}  // namespace

ReportFile::ReportFile(std::string path, std::string key)
    : m_path(std::move(path)), m_head("{\"" + std::move(key) + "\": [") {}

ReportFile::~ReportFile() { Close(); }

void ReportFile::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

std::string ReportFile::Document(const std::string& key, size_t count, const std::function<std::string(size_t)>& item) {
    std::string out = "{\"" + key + "\": [";
    for (size_t i = 0; i < count; ++i) out += Separator(i) + item(i);
    return out + Ending(count);
}

bool ReportFile::Write(size_t count, size_t settled, const std::function<std::string(size_t)>& item,
                       std::string* error) {
    if (settled > count) settled = count;
    if (settled < m_settledItems || count < m_settledItems) Close();  // items taken back: start over
    // A file removed or replaced behind our back is written whole again at the path.
    struct stat atPath {
    }, open{};
    // Without this check the descriptor would go on writing to the old inode, which the path no
    // longer names.
    if (m_fd >= 0 && (::stat(m_path.c_str(), &atPath) != 0 || ::fstat(m_fd, &open) != 0 ||
                      atPath.st_ino != open.st_ino || atPath.st_dev != open.st_dev))
        Close();
    if (m_fd < 0) {
        m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (m_fd < 0) {
            if (error) *error = std::strerror(errno);
            return false;
        }
        m_settledItems = 0;
        m_settledBytes = 0;
        m_size = 0;
    }
    std::string text = m_settledBytes == 0 ? m_head : std::string();
    uint64_t settledBytes = m_settledBytes + text.size();
    for (size_t i = m_settledItems; i < count; ++i) {
        text += Separator(i) + item(i);
        // Stops just past the last settled item. With count 5 and settled 3, the next call writes
        // items 3 and 4 again from this offset.
        if (i < settled) settledBytes = m_settledBytes + text.size();
    }
    text += Ending(count);
    // When the document shrinks from 200 to 180 bytes, 20 spaces follow it, so it still parses
    // before ftruncate.
    const uint64_t size = m_settledBytes + text.size();
    // Spaces after the ending cover what is left of a longer one until the file is cut.
    if (size < m_size) text.append(static_cast<size_t>(m_size - size), ' ');
    bool ok = true;
    size_t done = 0;
    while (ok && done < text.size()) {
        const ssize_t n =
            ::pwrite(m_fd, text.data() + done, text.size() - done, static_cast<off_t>(m_settledBytes + done));
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    if (ok && size < m_size) ok = ::ftruncate(m_fd, static_cast<off_t>(size)) == 0;
    if (!ok) {
        if (error) *error = std::strerror(errno ? errno : EIO);
        // Part of the tail may already be overwritten, so the next call has to start over.
        Close();
        return false;
    }
    m_size = size;
    m_settledBytes = settledBytes;
    m_settledItems = settled;
    return true;
}

void ReportFile::Sync() {
    if (m_fd >= 0) ::fdatasync(m_fd);
}

}  // namespace Game::Automation
