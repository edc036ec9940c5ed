#pragma once
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One value of a binary object serialization (MS-NRBF) graph: null, a primitive, or a handle to a
// string, object or array node. Nodes are owned by an NrbfDocument; a value is a small copyable
// handle, and two values that name the same node share it (the stream's references).
class NrbfValue {
public:
    enum class Kind : uint8_t { Null, Primitive, String, Object, Array, Reference };
    enum class PrimitiveType : uint8_t {
        None = 0,
        Boolean = 1,
        Byte = 2,
        Char = 3,
        Decimal = 5,
        Double = 6,
        Int16 = 7,
        Int32 = 8,
        Int64 = 9,
        SByte = 10,
        Single = 11,
        TimeSpan = 12,
        DateTime = 13,
        UInt16 = 14,
        UInt32 = 15,
        UInt64 = 16,
        Null = 17,
        String = 18
    };
    enum class BinaryType : uint8_t {
        Primitive = 0,
        String = 1,
        Object = 2,
        SystemClass = 3,
        Class = 4,
        ObjectArray = 5,
        StringArray = 6,
        PrimitiveArray = 7
    };

    // Record kinds of the stream.
    enum class RecordType : uint8_t {
        SerializedStreamHeader = 0,
        ClassWithId = 1,
        SystemClassWithMembers = 2,
        ClassWithMembers = 3,
        SystemClassWithMembersAndTypes = 4,
        ClassWithMembersAndTypes = 5,
        BinaryObjectString = 6,
        BinaryArray = 7,
        MemberPrimitiveTyped = 8,
        MemberReference = 9,
        ObjectNull = 10,
        MessageEnd = 11,
        BinaryLibrary = 12,
        ObjectNullMultiple256 = 13,
        ObjectNullMultiple = 14,
        ArraySinglePrimitive = 15,
        ArraySingleObject = 16,
        ArraySingleString = 17
    };

    // The declared type of a member or of an array's elements.
    struct TypeInfo {
        BinaryType binaryType = BinaryType::Object;
        PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
        std::string className;                          // SystemClass and Class
        std::string library;                            // Class: the library's name
        bool operator==(const TypeInfo&) const = default;
    };
    struct Member {
        std::string name;
        TypeInfo type;
        bool operator==(const Member&) const = default;
    };
    // A class's metadata. An empty library marks a system class (no library record).
    struct ClassInfo {
        std::string name;
        std::string library;
        std::vector<Member> members;
        bool hasMemberTypes = true;
        bool operator==(const ClassInfo&) const = default;
        // Index of the member called `name`, or -1.
        int Find(std::string_view memberName) const;
    };
    struct Object {
        const ClassInfo* cls = nullptr;
        bool valueType = false;         // written inline where it is used (structs, enumerations)
        std::vector<NrbfValue> values;  // one per member of cls, in member order
        // The value of the member called `name`, or nullptr when the class has no such member.
        const NrbfValue* Get(std::string_view memberName) const;
    };
    struct Array {
        enum class Shape : uint8_t { SinglePrimitive, SingleObject, SingleString, Binary };
        Shape shape = Shape::SinglePrimitive;
        uint8_t binaryArrayType = 0;  // Binary: Single 0, Jagged 1, Rectangular 2, ...Offset 3-5
        TypeInfo elementType;
        std::vector<int32_t> lengths;      // one per rank
        std::vector<int32_t> lowerBounds;  // the Offset kinds only
        std::vector<NrbfValue> elements;   // row-major
    };

    NrbfValue() = default;
    static NrbfValue Primitive(PrimitiveType type, uint64_t bits) {
        return NrbfValue(Kind::Primitive, type, bits, nullptr);
    }
    static NrbfValue Boolean(bool v) { return Primitive(PrimitiveType::Boolean, v ? 1 : 0); }
    static NrbfValue Int32(int32_t v) { return Primitive(PrimitiveType::Int32, static_cast<uint32_t>(v)); }
    static NrbfValue UInt32(uint32_t v) { return Primitive(PrimitiveType::UInt32, v); }
    static NrbfValue Int64(int64_t v) { return Primitive(PrimitiveType::Int64, static_cast<uint64_t>(v)); }
    static NrbfValue UInt64(uint64_t v) { return Primitive(PrimitiveType::UInt64, v); }
    static NrbfValue Double(double v) {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        return Primitive(PrimitiveType::Double, bits);
    }
    static NrbfValue Of(const std::string* s, PrimitiveType decimalOrNone = PrimitiveType::None) {
        return NrbfValue(Kind::String, decimalOrNone, 0, s);
    }
    static NrbfValue Of(const Object* o) { return NrbfValue(Kind::Object, PrimitiveType::None, 0, o); }
    static NrbfValue Of(const Array* a) { return NrbfValue(Kind::Array, PrimitiveType::None, 0, a); }
    static NrbfValue Reference(int32_t id) {
        return NrbfValue(Kind::Reference, PrimitiveType::None, static_cast<uint32_t>(id), nullptr);
    }

    Kind kind() const { return m_kind; }
    bool IsNull() const { return m_kind == Kind::Null; }
    PrimitiveType primitiveType() const { return m_primitive; }
    uint64_t bits() const { return m_bits; }
    const void* node() const { return m_node; }
    int32_t referenceId() const { return static_cast<int32_t>(static_cast<uint32_t>(m_bits)); }

    // Typed reads: a value only when the primitive type matches exactly.
    std::optional<bool> AsBoolean() const;
    std::optional<int32_t> AsInt32() const;
    std::optional<uint32_t> AsUInt32() const;
    std::optional<uint64_t> AsUInt64() const;
    const std::string* AsString() const {
        return m_kind == Kind::String && m_primitive == PrimitiveType::None ? static_cast<const std::string*>(m_node)
                                                                            : nullptr;
    }
    const Object* AsObject() const { return m_kind == Kind::Object ? static_cast<const Object*>(m_node) : nullptr; }
    const Array* AsArray() const { return m_kind == Kind::Array ? static_cast<const Array*>(m_node) : nullptr; }

    // Bytes a primitive of this type takes in a stream; 0 for the variable-length Char and Decimal.
    static int SizeOf(PrimitiveType type);
    static bool IsValidPrimitive(PrimitiveType type);

private:
    NrbfValue(Kind kind, PrimitiveType type, uint64_t bits, const void* node)
        : m_kind(kind), m_primitive(type), m_bits(bits), m_node(node) {}

    Kind m_kind = Kind::Null;
    PrimitiveType m_primitive = PrimitiveType::None;
    uint64_t m_bits = 0;
    const void* m_node = nullptr;
};

}  // namespace engine
