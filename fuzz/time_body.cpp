// The time service's answer: whatever the body, the parser accepts exactly the unsigned 32-bit
// decimals and gives back their value.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/Http.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    uint32_t value = 0;
    if (!engine::ParseUnsigned32(body, value)) return 0;
    // Accepted: the value printed back must be the body without its line end.
    std::string trimmed = body;
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r')) trimmed.pop_back();
    const std::string printed = std::to_string(value);
    if (trimmed.size() < printed.size() || trimmed.substr(trimmed.size() - printed.size()) != printed) __builtin_trap();
    for (size_t i = 0; i + printed.size() < trimmed.size(); ++i)
        if (trimmed[i] != '0') __builtin_trap();  // only leading zeros may differ
    return 0;
}
