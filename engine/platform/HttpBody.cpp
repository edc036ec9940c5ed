/*
 * Parses a response body as a strict unsigned 32-bit number, writing out only on success; one
 * trailing "\n" or "\r\n" is ignored.
 */
#include <cstdint>
#include <string>

#include "engine/platform/Http.h"

namespace engine {

bool ParseUnsigned32(const std::string& body, uint32_t& out) {
    size_t end = body.size();
    if (end > 0 && body[end - 1] == '\n') --end;
    if (end > 0 && body[end - 1] == '\r') --end;
    // 4294967295 has ten digits, and ten digits cannot overflow the 64-bit sum, so the range check
    // after the loop is exact.
    if (end == 0 || end > 10) return false;
    uint64_t value = 0;
    for (size_t i = 0; i < end; ++i) {
        const char c = body[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > 0xFFFFFFFFull) return false;
    out = static_cast<uint32_t>(value);
    return true;
}

}  // namespace engine
