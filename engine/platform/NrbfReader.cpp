/*
 * A single forward pass turns the bytes into nodes of a document, and a second step swaps
 * reference placeholders for the nodes they name. Records are read recursively: ReadRecordValue
 * picks the kind, and ReadClass and ReadArray call back into it for their contents. On the way,
 * tables collect libraries, class metadata and nodes by id, and later records look these up. Any
 * failure throws from wherever it is found, and the caller's document is replaced only when the
 * whole parse has succeeded.
 */
#include "engine/platform/NrbfReader.h"

#include <unordered_map>

namespace engine {

namespace {

using V = NrbfValue;
using RT = NrbfValue::RecordType;
using BT = NrbfValue::BinaryType;
using PT = NrbfValue::PrimitiveType;

// Parse failures unwind to Read, which turns them into a false result; nothing escapes it.
struct ParseError {
    std::string message;
};
// Being noreturn, it can end a branch of a function that returns a value, as in the default case
// of ReadRecordValue.
[[noreturn]] void Fail(std::string message) { throw ParseError{std::move(message)}; }

// Bounds the recursion through classes and arrays, and with it the stack used.
constexpr int kMaxDepth = 64;
constexpr int32_t kMaxRank = 32;

// Holds the state of one parse. Position, budget and tables are not reset, so each stream needs a
// new Parser.
class Parser {
public:
    Parser(std::span<const uint8_t> bytes, NrbfDocument& doc)
        : m_bytes(bytes), m_doc(doc), m_budget(bytes.size() * 8 + 65536) {}

    // The values read at top level are not kept here, because objects, arrays and strings register
    // themselves by id. The root is looked up last for the same reason: its id is known from the
    // header, but its node may come anywhere in the stream.
    void Run() {
        ReadHeader();
        for (;;) {
            // Only peeked at, because ReadRecordValue consumes the record type itself.
            if (Peek() == static_cast<uint8_t>(RT::MessageEnd)) {
                Take(1);
                break;
            }
            ReadRecordValue(0);
        }
        ResolveReferences();
        auto root = m_nodes.find(m_rootId);
        if (root == m_nodes.end()) Fail("the root object is missing");
        m_doc.root = root->second;
    }

private:
    // ---- bytes ----
    size_t Remaining() const { return m_bytes.size() - m_pos; }
    const uint8_t* Take(size_t n) {
        // Comparing with what remains, not adding n to the position, means a huge n cannot
        // overflow the test.
        if (n > Remaining()) Fail("truncated stream");
        const uint8_t* p = m_bytes.data() + m_pos;
        m_pos += n;
        return p;
    }
    uint8_t Peek() {
        if (Remaining() == 0) Fail("truncated stream");
        return m_bytes[m_pos];
    }
    uint8_t U8() { return *Take(1); }
    // Lowest byte first, whatever the host's byte order: 2C 01 gives 0x2C + 0x100 = 300.
    uint64_t LittleEndian(size_t n) {
        const uint8_t* p = Take(n);
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(LittleEndian(4))); }
    // A non-negative count whose items take at least `minBytesEach` bytes each.
    int32_t Count(size_t minBytesEach) {
        const int32_t n = I32();
        // The sign is tested first because a negative count cast to size_t would become huge.
        // Callers size vectors from the result, so the check has to come before any allocation.
        if (n < 0 || static_cast<size_t>(n) * minBytesEach > Remaining()) Fail("count out of range");
        return n;
    }
    // A length-prefixed string (7-bit encoded length, at most five bytes).
    std::string String() {
        // Each byte gives seven bits, lowest group first, and its top bit says that another
        // follows: AC 02 is 44 + (2 << 7) = 300.
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            // Shift 28 belongs to the fifth byte, so a sixth one fails here.
            if (shift > 28) Fail("bad string length");
            const uint8_t b = U8();
            length |= static_cast<uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        if (length > 0x7FFFFFFFu) Fail("bad string length");
        const uint8_t* p = Take(length);
        return std::string(reinterpret_cast<const char*>(p), length);
    }
    // Charged before storage is reserved. The bytes left are not enough of a limit, since a null
    // run of five bytes can stand for a great many elements.
    void Spend(size_t values) {
        if (values > m_budget) Fail("too many values for the stream's size");
        m_budget -= values;
    }

    // ---- header, libraries, ids ----
    void ReadHeader() {
        if (U8() != static_cast<uint8_t>(RT::SerializedStreamHeader)) Fail("not a serialization stream");
        m_rootId = I32();
        I32();  // header id
        const int32_t major = I32();
        const int32_t minor = I32();
        if (major != 1 || minor != 0) Fail("unsupported format version");
    }
    void ReadLibrary() {
        // Read in a statement of its own because the evaluation order of call arguments is
        // unspecified, and the id must leave the stream before the name.
        const int32_t id = I32();
        if (!m_libraries.emplace(id, String()).second) Fail("duplicate library id");
    }
    const std::string& Library(int32_t id) {
        // A library record has to come before the class that names it, unlike object references,
        // which may point forward.
        auto it = m_libraries.find(id);
        if (it == m_libraries.end()) Fail("unknown library id");
        return it->second;
    }
    void Register(int32_t id, V value) {
        // Ids must be unique, or a reference could mean two nodes.
        if (!m_nodes.emplace(id, value).second) Fail("duplicate object id");
    }

    // ---- primitives and types ----
    PT PrimitiveTypeByte() {
        const auto t = static_cast<PT>(U8());
        // Also rejects Null and String, which are in the enumeration but lie above the accepted
        // range.
        if (!V::IsValidPrimitive(t)) Fail("bad primitive type");
        return t;
    }
    // Takes only the value's bytes; the type was read earlier, from a declaration or a typed
    // record.
    V ReadPrimitive(PT type) {
        if (type == PT::Char) return V::Primitive(type, ReadUtf8Char());
        if (type == PT::Decimal) {
            const V text = m_doc.NewString(String());
            // The same string node under a Decimal tag, so AsString does not return it as ordinary
            // text.
            return V::Of(static_cast<const std::string*>(text.node()), PT::Decimal);
        }
        const int size = V::SizeOf(type);
        if (size == 0) Fail("bad primitive type");
        return V::Primitive(type, LittleEndian(static_cast<size_t>(size)));
    }
    // The lead byte tells how many bytes follow, and each of those adds six bits. For E2 82 AC,
    // extra is 2 and the mask 0x0F leaves 2, then (2 << 6) | 2 = 130 and (130 << 6) | 0x2C =
    // 0x20AC.
    uint64_t ReadUtf8Char() {
        const uint8_t lead = U8();
        const int extra = lead < 0x80             ? 0
                          : (lead & 0xE0) == 0xC0 ? 1
                          : (lead & 0xF0) == 0xE0 ? 2
                          : (lead & 0xF8) == 0xF0 ? 3
                                                  : -1;
        if (extra < 0) Fail("bad UTF-8 character");
        uint64_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int i = 0; i < extra; ++i) {
            const uint8_t b = U8();
            if ((b & 0xC0) != 0x80) Fail("bad UTF-8 character");
            cp = (cp << 6) | (b & 0x3F);
        }
        return cp;
    }
    // Four kinds are followed by more bytes; the others take nothing from the stream.
    V::TypeInfo ReadTypeDetail(BT binaryType) {
        V::TypeInfo t;
        t.binaryType = binaryType;
        switch (binaryType) {
            case BT::Primitive:
            case BT::PrimitiveArray:
                t.primitive = PrimitiveTypeByte();
                break;
            case BT::SystemClass:
                t.className = String();
                break;
            case BT::Class:
                t.className = String();
                t.library = Library(I32());
                break;
            default:
                break;
        }
        return t;
    }
    BT BinaryTypeByte() {
        const uint8_t b = U8();
        if (b > static_cast<uint8_t>(BT::PrimitiveArray)) Fail("bad binary type");
        return static_cast<BT>(b);
    }

    // ---- values ----
    V ReadTyped(const V::TypeInfo& type, int depth) {
        // A declared primitive is stored bare, with no record type byte in front. Everything else
        // starts a record of its own.
        if (type.binaryType == BT::Primitive) return ReadPrimitive(type.primitive);
        return ReadRecordValue(depth + 1);
    }
    // The loop repeats only for library records, which yield no value; every other record returns
    // one or fails.
    V ReadRecordValue(int depth) {
        if (depth > kMaxDepth) Fail("nesting too deep");
        for (;;) {
            const auto rt = static_cast<RT>(U8());
            switch (rt) {
                case RT::BinaryLibrary:
                    ReadLibrary();
                    continue;  // precedes the record it serves
                case RT::ObjectNull:
                    return V();
                case RT::MemberReference:
                    // The target may not have been read yet, so the value carries just the id
                    // until ResolveReferences runs.
                    return V::Reference(I32());
                case RT::MemberPrimitiveTyped:
                    return ReadPrimitive(PrimitiveTypeByte());
                case RT::BinaryObjectString: {
                    const int32_t id = I32();
                    const V s = m_doc.NewString(String());
                    Register(id, s);
                    return s;
                }
                case RT::ClassWithId:
                case RT::SystemClassWithMembers:
                case RT::ClassWithMembers:
                case RT::SystemClassWithMembersAndTypes:
                case RT::ClassWithMembersAndTypes:
                    return ReadClass(rt, depth);
                case RT::BinaryArray:
                case RT::ArraySinglePrimitive:
                case RT::ArraySingleObject:
                case RT::ArraySingleString:
                    return ReadArray(rt, depth);
                default:
                    Fail("unexpected record");
            }
        }
    }

    V ReadClass(RT rt, int depth) {
        const int32_t id = I32();
        const V::ClassInfo* cls = nullptr;
        if (rt == RT::ClassWithId) {
            // This record has a second id, that of an earlier object whose class metadata it
            // shares, so names and types are not repeated.
            auto it = m_classes.find(I32());
            if (it == m_classes.end()) Fail("unknown class metadata id");
            cls = it->second;
        } else {
            cls = ReadClassInfo(rt);
            // Stored before the members are read, so a nested object can already refer to this
            // metadata.
            m_classes[id] = cls;
        }
        // A negative id marks a value type.
        V::Object* o = m_doc.NewObject(cls, id < 0);
        const V value = V::Of(o);
        // The handle is a pointer to the node, so copies taken now also see the members filled in
        // below.
        Register(id, value);
        Spend(cls->members.size());
        o->values.reserve(cls->members.size());
        for (const V::Member& m : cls->members) {
            // Without declared types each member comes as a full record, primitives included.
            o->values.push_back(cls->hasMemberTypes ? ReadTyped(m.type, depth) : ReadRecordValue(depth + 1));
        }
        // Points into a node owned by the document, whose address stays put while more nodes are
        // added.
        m_valueLists.push_back(&o->values);
        return value;
    }
    const V::ClassInfo* ReadClassInfo(RT rt) {
        V::ClassInfo info;
        info.name = String();
        // Each name takes at least its length byte, hence a minimum of 1.
        const int32_t n = Count(1);
        info.members.resize(static_cast<size_t>(n));
        for (V::Member& m : info.members) m.name = String();
        info.hasMemberTypes = rt == RT::SystemClassWithMembersAndTypes || rt == RT::ClassWithMembersAndTypes;
        if (info.hasMemberTypes) {
            // The stream lists the kinds of all members first and then all their details, so one
            // combined loop would misread it.
            std::vector<BT> kinds(static_cast<size_t>(n));
            for (BT& k : kinds) k = BinaryTypeByte();
            for (size_t i = 0; i < kinds.size(); ++i) info.members[i].type = ReadTypeDetail(kinds[i]);
        }
        // The library id comes after the type details. The system kinds have none, and their
        // library name stays empty.
        if (rt == RT::ClassWithMembers || rt == RT::ClassWithMembersAndTypes) info.library = Library(I32());
        return m_doc.NewClass(std::move(info));
    }

    V ReadArray(RT rt, int depth) {
        using Shape = V::Array::Shape;
        const int32_t id = I32();
        const Shape shape = rt == RT::ArraySinglePrimitive ? Shape::SinglePrimitive
                            : rt == RT::ArraySingleObject  ? Shape::SingleObject
                            : rt == RT::ArraySingleString  ? Shape::SingleString
                                                           : Shape::Binary;
        V::Array* a = m_doc.NewArray(shape);
        const V value = V::Of(a);
        Register(id, value);
        size_t total = 0;
        if (shape == Shape::Binary) {
            total = ReadBinaryArrayShape(*a);
        } else {
            const int32_t length = I32();
            if (length < 0) Fail("negative array length");
            a->lengths = {length};
            total = static_cast<size_t>(length);
            if (shape == Shape::SinglePrimitive) {
                a->elementType = {BT::Primitive, PrimitiveTypeByte(), {}, {}};
                const int size = V::SizeOf(a->elementType.primitive);
                // Ten Int32 elements need 40 bytes. Char and Decimal have no fixed size and count
                // as at least one byte each.
                if (total * static_cast<size_t>(size > 0 ? size : 1) > Remaining())
                    Fail("array longer than the stream");
            } else {
                a->elementType.binaryType = shape == Shape::SingleString ? BT::String : BT::Object;
            }
        }
        // For object and string arrays this is the limit on the length, as null runs make a
        // comparison with the remaining bytes too strict.
        Spend(total);
        a->elements.reserve(total);
        ReadElements(*a, total, depth);
        m_valueLists.push_back(&a->elements);
        return value;
    }
    size_t ReadBinaryArrayShape(V::Array& a) {
        a.binaryArrayType = U8();
        if (a.binaryArrayType > 5) Fail("bad array kind");
        const int32_t rank = I32();
        if (rank < 1 || rank > kMaxRank) Fail("bad array rank");
        size_t total = 1;
        for (int32_t i = 0; i < rank; ++i) {
            const int32_t length = I32();
            if (length < 0) Fail("negative array length");
            a.lengths.push_back(length);
            total *= static_cast<size_t>(length);
            // Tested after every factor, so the product is back within the budget before the next
            // multiplication. Lengths 3 and 4 give 12 elements.
            if (total > m_budget) Fail("array too large for the stream's size");
        }
        // The offset kinds add one lower bound per rank, after all the lengths.
        if (a.binaryArrayType >= 3) {
            for (int32_t i = 0; i < rank; ++i) a.lowerBounds.push_back(I32());
        }
        a.elementType = ReadTypeDetail(BinaryTypeByte());
        return total;
    }
    // Null runs are accepted only here; anywhere else ReadRecordValue rejects them as unexpected.
    void ReadElements(V::Array& a, size_t total, int depth) {
        while (a.elements.size() < total) {
            if (a.elementType.binaryType == BT::Primitive) {
                a.elements.push_back(ReadPrimitive(a.elementType.primitive));
                continue;
            }
            const uint8_t rt = Peek();
            if (rt == static_cast<uint8_t>(RT::ObjectNullMultiple256) ||
                rt == static_cast<uint8_t>(RT::ObjectNullMultiple)) {
                Take(1);
                const int64_t n = rt == static_cast<uint8_t>(RT::ObjectNullMultiple256) ? U8() : I32();
                // A run must fit the space left: with 5 elements and 2 read, 3 nulls pass and 4
                // fail. Requiring at least one makes every pass of the loop advance.
                if (n < 1 || static_cast<uint64_t>(n) > total - a.elements.size()) Fail("bad null run");
                a.elements.insert(a.elements.end(), static_cast<size_t>(n), V());
                continue;
            }
            a.elements.push_back(ReadRecordValue(depth + 1));
        }
    }

    // One pass is enough, because only strings, objects and arrays are registered, so a
    // replacement is not itself a reference. Cycles are no trouble, as handles are swapped without
    // following them.
    void ResolveReferences() {
        for (std::vector<V>* list : m_valueLists) {
            for (V& v : *list) {
                if (v.kind() != V::Kind::Reference) continue;
                auto it = m_nodes.find(v.referenceId());
                if (it == m_nodes.end()) Fail("reference to a missing object");
                v = it->second;
            }
        }
    }

    std::span<const uint8_t> m_bytes;
    size_t m_pos = 0;
    NrbfDocument& m_doc;
    // Values that may still be created. A 100-byte stream starts with 100 * 8 + 65536 = 66336.
    size_t m_budget;
    int32_t m_rootId = 0;
    std::unordered_map<int32_t, std::string> m_libraries;
    std::unordered_map<int32_t, const V::ClassInfo*> m_classes;
    std::unordered_map<int32_t, V> m_nodes;
    std::vector<std::vector<V>*> m_valueLists;
};

}  // namespace

bool NrbfReader::Read(std::span<const uint8_t> bytes, NrbfDocument& out, std::string* error) {
    // A local document takes the partial result, so a failed read leaves the caller's untouched.
    NrbfDocument doc;
    try {
        Parser(bytes, doc).Run();
    } catch (const ParseError& e) {
        if (error) *error = e.message;
        return false;
    }
    // Moving the deques hands over their storage, so pointers between nodes and the root stay
    // valid.
    out = std::move(doc);
    return true;
}

}  // namespace engine
