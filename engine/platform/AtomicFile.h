#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Whole-file reads and crash-safe whole-file writes. A write goes to a temporary file in the same
// folder, is flushed to disk, and is renamed over the target, so the target always holds either
// the old or the new contents, whatever happens mid-write.
class AtomicFile {
public:
    static bool Write(const std::string& path, std::span<const uint8_t> bytes, std::string* error = nullptr);
    static bool Write(const std::string& path, std::string_view text, std::string* error = nullptr);
    // Reads at most `maxBytes`; a longer file fails (it cannot be ours).
    static bool Read(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, std::string* error = nullptr);
};

}  // namespace engine
