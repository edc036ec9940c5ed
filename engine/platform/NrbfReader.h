#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "engine/platform/NrbfDocument.h"

namespace engine {

// Reads a binary object serialization stream (MS-NRBF) into a document whose root is the stream's
// root object, with every member reference resolved. The input is untrusted: every count, length
// and nesting depth is bounded by the bytes that remain, and the values created are bounded by a
// budget proportional to the input, so no input can crash, hang or allocate without limit.
class NrbfReader {
public:
    // False (and `error` set, when given) on any malformed or inconsistent stream.
    static bool Read(std::span<const uint8_t> bytes, NrbfDocument& out, std::string* error = nullptr);
};

}  // namespace engine
