#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

namespace engine {

// Whole-file reads, crash-safe whole-file writes and line appends. A write goes to a temporary
// file in the same folder, is flushed to disk, and is renamed over the target, so the target
// always holds either the old or the new contents, whatever happens mid-write.
class AtomicFile {
public:
    static bool Write(const std::string& path, std::span<const uint8_t> bytes, std::string* error = nullptr);
    static bool Write(const std::string& path, std::string_view text, std::string* error = nullptr);
    // Reads at most `maxBytes`; a longer file fails (it cannot be ours).
    static bool Read(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, std::string* error = nullptr);
    // Appends `line` and a line end to the file (created when missing), in one write where the
    // system allows. A file whose last line was cut short (a crash or a full disk mid-append)
    // gets a line end first, so the new line stands on its own.
    static bool AppendLine(const std::string& path, std::string_view line, std::string* error = nullptr);

    // Renames an unreadable file to "<path>.corrupt-<UTC stamp>" so that it is kept for
    // inspection while the game starts afresh, and removes all but the newest `keep` of them.
    static bool SetAside(const std::string& path, size_t keep, std::string* error = nullptr);

    // The system call every write goes through: tests put a failing one here to play a full
    // disk (ENOSPC) or a failing device. Null restores write(2).
    using WriteFunction = ssize_t (*)(int fd, const void* data, size_t size);
    static void SetWriteFunction(WriteFunction write);
};

}  // namespace engine
