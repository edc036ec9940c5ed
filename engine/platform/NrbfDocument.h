#pragma once
#include <deque>
#include <string>

#include "engine/platform/NrbfValue.h"

namespace engine {

// Owns the nodes of one serialization graph (classes, objects, arrays, strings) at stable
// addresses, so values can point at them and a cyclic graph from a hostile stream leaks nothing.
class NrbfDocument {
public:
    NrbfDocument() = default;
    NrbfDocument(const NrbfDocument&) = delete;
    NrbfDocument& operator=(const NrbfDocument&) = delete;
    NrbfDocument(NrbfDocument&&) = default;
    NrbfDocument& operator=(NrbfDocument&&) = default;

    NrbfValue::ClassInfo* NewClass(NrbfValue::ClassInfo info);
    NrbfValue::Object* NewObject(const NrbfValue::ClassInfo* cls, bool valueType = false);
    NrbfValue::Array* NewArray(NrbfValue::Array::Shape shape);
    // An Int32 array of `length` zeros, written as the format's single primitive array.
    NrbfValue::Array* NewInt32Array(size_t length);
    NrbfValue NewString(std::string text);

    NrbfValue root;

private:
    std::deque<NrbfValue::ClassInfo> m_classes;
    std::deque<NrbfValue::Object> m_objects;
    std::deque<NrbfValue::Array> m_arrays;
    std::deque<std::string> m_strings;
};

}  // namespace engine
