#pragma once
#include <cstdint>
#include <vector>

#include "engine/platform/NrbfValue.h"

namespace engine {

// Writes a serialization graph as a binary object serialization stream (MS-NRBF), laid out as the
// runtime's BinaryFormatter lays it out: the root first, then referenced objects breadth first in
// the order they were met, value-type objects inline where they are used, one library record before
// the first class of each library, class metadata repeated by reference to its first record, and
// each node written once however many values share it.
class NrbfWriter {
public:
    // `root` must be an object, array or string node.
    static std::vector<uint8_t> Write(const NrbfValue& root);
};

}  // namespace engine
