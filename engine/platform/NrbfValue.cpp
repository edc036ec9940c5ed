/*
 * Looks members up by name and reads primitives out of their raw bits. A typed read checks the tag
 * first and converts nothing, so an Int32 asked for as UInt32 gives no value.
 */
#include "engine/platform/NrbfValue.h"

namespace engine {

// A linear search in member order; if a name occurs twice, the first one is found.
int NrbfValue::ClassInfo::Find(std::string_view memberName) const {
    for (size_t i = 0; i < members.size(); ++i) {
        if (members[i].name == memberName) return static_cast<int>(i);
    }
    return -1;
}

const NrbfValue* NrbfValue::Object::Get(std::string_view memberName) const {
    const int i = cls ? cls->Find(memberName) : -1;
    // The size check covers an object whose values are not, or not yet, all filled in: it gives
    // nullptr, not a read past the end.
    return i >= 0 && static_cast<size_t>(i) < values.size() ? &values[static_cast<size_t>(i)] : nullptr;
}

std::optional<bool> NrbfValue::AsBoolean() const {
    if (m_kind != Kind::Primitive || m_primitive != PrimitiveType::Boolean) return std::nullopt;
    return m_bits != 0;
}

std::optional<int32_t> NrbfValue::AsInt32() const {
    if (m_kind != Kind::Primitive || m_primitive != PrimitiveType::Int32) return std::nullopt;
    // The low 32 bits hold the pattern, so 0xFFFFFFFF comes back as -1.
    return static_cast<int32_t>(static_cast<uint32_t>(m_bits));
}

std::optional<uint32_t> NrbfValue::AsUInt32() const {
    if (m_kind != Kind::Primitive || m_primitive != PrimitiveType::UInt32) return std::nullopt;
    return static_cast<uint32_t>(m_bits);
}

std::optional<uint64_t> NrbfValue::AsUInt64() const {
    if (m_kind != Kind::Primitive || m_primitive != PrimitiveType::UInt64) return std::nullopt;
    return m_bits;
}

int NrbfValue::SizeOf(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 0;
    }
}

bool NrbfValue::IsValidPrimitive(PrimitiveType type) {
    const auto v = static_cast<uint8_t>(type);
    // The enumeration has no 4, and its 17 and 18 are not accepted as primitive types.
    return v >= 1 && v <= 16 && v != 4;
}

}  // namespace engine
