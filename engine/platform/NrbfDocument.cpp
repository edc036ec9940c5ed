/*
 * Nodes are built inside deques, where adding at the end leaves earlier elements in place, so the
 * returned pointers hold for as long as the document keeps the nodes. A vector would break them
 * when it grows.
 */
#include "engine/platform/NrbfDocument.h"

namespace engine {

NrbfValue::ClassInfo* NrbfDocument::NewClass(NrbfValue::ClassInfo info) {
    return &m_classes.emplace_back(std::move(info));
}

NrbfValue::Object* NrbfDocument::NewObject(const NrbfValue::ClassInfo* cls, bool valueType) {
    NrbfValue::Object& o = m_objects.emplace_back();
    o.cls = cls;
    o.valueType = valueType;
    return &o;
}

NrbfValue::Array* NrbfDocument::NewArray(NrbfValue::Array::Shape shape) {
    NrbfValue::Array& a = m_arrays.emplace_back();
    a.shape = shape;
    return &a;
}

// Shape, lengths and elements are set together and must agree: 3 gives lengths {3} and three Int32
// zeros.
NrbfValue::Array* NrbfDocument::NewInt32Array(size_t length) {
    NrbfValue::Array* a = NewArray(NrbfValue::Array::Shape::SinglePrimitive);
    a->elementType = {NrbfValue::BinaryType::Primitive, NrbfValue::PrimitiveType::Int32, {}, {}};
    a->lengths = {static_cast<int32_t>(length)};
    a->elements.assign(length, NrbfValue::Int32(0));
    return a;
}

NrbfValue NrbfDocument::NewString(std::string text) { return NrbfValue::Of(&m_strings.emplace_back(std::move(text))); }

}  // namespace engine
