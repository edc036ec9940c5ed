/*
 * Turns a graph of values into one byte stream, using a queue instead of recursion for ordinary
 * objects and arrays. Run numbers the root, writes the header and then takes nodes off the queue;
 * writing a node gives ids to the nodes it refers to and queues those not met before. Strings and
 * value-type objects below the root skip the queue and are written in place. Nodes and libraries
 * draw their ids from one counter, so the two never clash. A library record has to come before the
 * record that uses its id.
 */
#include "engine/platform/NrbfWriter.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace engine {

namespace {

using V = NrbfValue;
using RT = NrbfValue::RecordType;
using BT = NrbfValue::BinaryType;
using PT = NrbfValue::PrimitiveType;

// Holds the state of a single stream: Run leaves the ids and caches filled, so every stream needs
// a fresh Emitter. Nodes and class infos are remembered by raw pointer, so the graph must outlive
// the run.
class Emitter {
public:
    std::vector<uint8_t> Run(const V& root) {
        m_out.reserve(4096);
        bool first = false;
        // Taken before the header, which carries it. As the first id handed out it is 1; `first`
        // is ignored because the root is queued regardless.
        const int32_t rootId = IdOf(root, first);
        Put(RT::SerializedStreamHeader);
        PutI32(rootId);
        PutI32(-1);
        PutI32(1);
        PutI32(0);
        m_queue.push_back(root);
        while (!m_queue.empty()) {
            // Copied because pop_front destroys the front element. The copy must report the same
            // node() as the value passed to IdOf, or the lookup below throws.
            const V v = m_queue.front();
            m_queue.pop_front();
            WriteNode(v, m_ids.at(v.node()));
        }
        Put(RT::MessageEnd);
        // A member is not moved implicitly on return; without std::move the whole buffer would be
        // copied.
        return std::move(m_out);
    }

private:
    // ---- bytes ----
    void Put(RT rt) { m_out.push_back(static_cast<uint8_t>(rt)); }
    void PutU8(uint8_t b) { m_out.push_back(b); }
    // Lowest byte first whatever the host's byte order: PutI32(300) gives 2C 01 00 00.
    void PutLittleEndian(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) m_out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void PutI32(int32_t v) { PutLittleEndian(static_cast<uint32_t>(v), 4); }
    // The byte length goes first, seven bits at a time from the low end, with the high bit set
    // while more follow: 300 becomes AC 02. The do-while makes an empty string still write its
    // zero length.
    void PutString(const std::string& s) {
        uint32_t n = static_cast<uint32_t>(s.size());
        do {
            const uint8_t b = n & 0x7F;
            n >>= 7;
            PutU8(n ? b | 0x80 : b);
        } while (n);
        m_out.insert(m_out.end(), s.begin(), s.end());
    }
    // Example: 0x20AC falls in the three-byte range and becomes E2 82 AC.
    void PutUtf8(uint64_t cp) {
        if (cp < 0x80) {
            PutU8(static_cast<uint8_t>(cp));
        } else if (cp < 0x800) {
            PutU8(static_cast<uint8_t>(0xC0 | (cp >> 6)));
            PutU8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            PutU8(static_cast<uint8_t>(0xE0 | (cp >> 12)));
            PutU8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
            PutU8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        } else {
            PutU8(static_cast<uint8_t>(0xF0 | ((cp >> 18) & 0x07)));
            PutU8(static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
            PutU8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
            PutU8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        }
    }
    // Writes the bare value; the reader must already know the type from a class header, an array
    // record or a preceding type byte. Char and Decimal have no fixed width, so they leave before
    // SizeOf is used.
    void PutPrimitive(PT type, const V& v) {
        if (type == PT::Char) return PutUtf8(v.bits());
        if (type == PT::Decimal) {
            const auto* text = static_cast<const std::string*>(v.node());
            return PutString(text ? *text : std::string("0"));
        }
        PutLittleEndian(v.bits(), V::SizeOf(type));
    }

    // ---- ids, libraries, metadata ----
    int32_t IdOf(const V& v, bool& first) {
        // emplace keeps an existing entry, so a node met again returns its old id and the counter
        // stands still. Identity is the node's address: equal strings in two nodes get two ids.
        auto [it, inserted] = m_ids.emplace(v.node(), m_next);
        first = inserted;
        if (inserted) ++m_next;
        return it->second;
    }
    void EmitLibrary(const std::string& name) {
        if (name.empty() || m_libraries.contains(name)) return;
        const int32_t id = m_next++;
        m_libraries.emplace(name, id);
        Put(RT::BinaryLibrary);
        PutI32(id);
        PutString(name);
    }
    // Covers the member types too, because PutTypeDetail needs their library ids in the middle of
    // the class record, where no library record may be inserted.
    void EmitLibraries(const V::ClassInfo& cls) {
        EmitLibrary(cls.library);
        for (const V::Member& m : cls.members) {
            if (m.type.binaryType == BT::Class) EmitLibrary(m.type.library);
        }
    }
    void PutTypeDetail(const V::TypeInfo& t) {
        switch (t.binaryType) {
            case BT::Primitive:
            case BT::PrimitiveArray:
                PutU8(static_cast<uint8_t>(t.primitive));
                break;
            case BT::SystemClass:
                PutString(t.className);
                break;
            case BT::Class:
                PutString(t.className);
                // A Class type must name a library: EmitLibrary skips an empty name, and at()
                // would then throw.
                PutI32(m_libraries.at(t.library));
                break;
            default:
                break;
        }
    }

    // ---- nodes ----
    void WriteNode(const V& v, int32_t id) {
        if (const V::Object* o = v.AsObject()) return WriteObject(*o, id);
        if (const V::Array* a = v.AsArray()) return WriteArray(*a, id);
        Put(RT::BinaryObjectString);
        PutI32(id);
        PutString(*static_cast<const std::string*>(v.node()));
    }

    void WriteObject(const V::Object& o, int32_t id) {
        const V::ClassInfo& cls = *o.cls;
        auto cached = m_metadata.find(cls.name);
        // The name alone is not enough, since two layouts may share it. The pointer test spares
        // the full comparison in the usual case.
        if (cached != m_metadata.end() && (cached->second.cls == &cls || *cached->second.cls == cls)) {
            Put(RT::ClassWithId);
            PutI32(id);
            PutI32(cached->second.id);
        } else {
            // The first layout keeps the cache entry; an object with a differing layout of that
            // name gets a full header each time.
            if (cached == m_metadata.end()) m_metadata.emplace(cls.name, Metadata{id, &cls});
            WriteClassHeader(cls, id);
        }
        for (size_t i = 0; i < cls.members.size(); ++i) {
            // A slot is written for each declared member even when fewer values are held, because
            // the reader counts slots by the header.
            const V& value = i < o.values.size() ? o.values[i] : V();
            if (cls.hasMemberTypes && cls.members[i].type.binaryType == BT::Primitive) {
                PutPrimitive(cls.members[i].type.primitive, value);
            } else {
                WriteRecordValue(value);
            }
        }
    }
    void WriteClassHeader(const V::ClassInfo& cls, int32_t id) {
        // Must run before the record type is put out: it may append records of its own, and the
        // at() lookups below depend on them.
        EmitLibraries(cls);
        const bool system = cls.library.empty();
        if (cls.hasMemberTypes) {
            Put(system ? RT::SystemClassWithMembersAndTypes : RT::ClassWithMembersAndTypes);
        } else {
            Put(system ? RT::SystemClassWithMembers : RT::ClassWithMembers);
        }
        PutI32(id);
        PutString(cls.name);
        PutI32(static_cast<int32_t>(cls.members.size()));
        for (const V::Member& m : cls.members) PutString(m.name);
        if (cls.hasMemberTypes) {
            // Two passes, because the format wants all the type bytes together before the first
            // type detail.
            for (const V::Member& m : cls.members) PutU8(static_cast<uint8_t>(m.type.binaryType));
            for (const V::Member& m : cls.members) PutTypeDetail(m.type);
        }
        if (!system) PutI32(m_libraries.at(cls.library));
    }

    // A value in a member or element slot that is not a declared primitive.
    void WriteRecordValue(const V& v) {
        switch (v.kind()) {
            case V::Kind::Null:
            case V::Kind::Reference:
                Put(RT::ObjectNull);
                return;
            case V::Kind::Primitive:
                Put(RT::MemberPrimitiveTyped);
                PutU8(static_cast<uint8_t>(v.primitiveType()));
                PutPrimitive(v.primitiveType(), v);
                return;
            case V::Kind::String: {
                bool first = false;
                const int32_t id = IdOf(v, first);
                if (first) return WriteNode(v, id);  // strings go inline where first met
                Put(RT::MemberReference);
                PutI32(id);
                return;
            }
            case V::Kind::Object:
                // A value-type object never enters m_ids, so it is written in full at each use,
                // under a fresh negative id.
                if (v.AsObject()->valueType) return WriteObject(*v.AsObject(), -(m_next++));
                [[fallthrough]];
            case V::Kind::Array: {
                bool first = false;
                const int32_t id = IdOf(v, first);
                // The reference may precede its target in the stream; the queue guarantees that
                // the target follows.
                if (first) m_queue.push_back(v);
                Put(RT::MemberReference);
                PutI32(id);
                return;
            }
        }
    }

    void WriteArray(const V::Array& a, int32_t id) {
        using Shape = V::Array::Shape;
        // Taken from `lengths`, not from the element count, so the two must agree or the reader
        // loses its place.
        const int32_t length = a.lengths.empty() ? 0 : a.lengths[0];
        switch (a.shape) {
            case Shape::SinglePrimitive:
                Put(RT::ArraySinglePrimitive);
                PutI32(id);
                PutI32(length);
                PutU8(static_cast<uint8_t>(a.elementType.primitive));
                // Primitive elements are packed without records, so null runs do not apply.
                for (const V& e : a.elements) PutPrimitive(a.elementType.primitive, e);
                return;
            case Shape::SingleObject:
            case Shape::SingleString:
                Put(a.shape == Shape::SingleObject ? RT::ArraySingleObject : RT::ArraySingleString);
                PutI32(id);
                PutI32(length);
                break;
            case Shape::Binary:
                // Has to precede the array record, whose type detail refers to the library id.
                if (a.elementType.binaryType == BT::Class) EmitLibrary(a.elementType.library);
                Put(RT::BinaryArray);
                PutI32(id);
                PutU8(a.binaryArrayType);
                PutI32(static_cast<int32_t>(a.lengths.size()));
                for (int32_t n : a.lengths) PutI32(n);
                for (int32_t b : a.lowerBounds) PutI32(b);
                PutU8(static_cast<uint8_t>(a.elementType.binaryType));
                PutTypeDetail(a.elementType);
                break;
        }
        WriteElements(a);
    }
    // Folds neighbouring nulls into one record: for {a, null, null, null, b}, `i` goes 0, 1, 4, 5
    // and three records come out.
    void WriteElements(const V::Array& a) {
        const bool primitive = a.elementType.binaryType == BT::Primitive;
        for (size_t i = 0; i < a.elements.size();) {
            if (primitive) {
                PutPrimitive(a.elementType.primitive, a.elements[i++]);
                continue;
            }
            size_t nulls = 0;
            while (i + nulls < a.elements.size() && a.elements[i + nulls].IsNull()) ++nulls;
            if (nulls == 0) {
                WriteRecordValue(a.elements[i++]);
                continue;
            }
            PutNullRun(nulls);
            i += nulls;
        }
    }
    // Picks the shortest form: 1 null takes one byte, 255 take two, 256 take five.
    void PutNullRun(size_t n) {
        if (n == 1) {
            Put(RT::ObjectNull);
        } else if (n < 256) {
            Put(RT::ObjectNullMultiple256);
            PutU8(static_cast<uint8_t>(n));
        } else {
            Put(RT::ObjectNullMultiple);
            PutI32(static_cast<int32_t>(n));
        }
    }

    struct Metadata {
        int32_t id;
        const V::ClassInfo* cls;
    };

    std::vector<uint8_t> m_out;
    int32_t m_next = 1;
    std::unordered_map<const void*, int32_t> m_ids;
    std::deque<V> m_queue;
    std::unordered_map<std::string, int32_t> m_libraries;
    std::unordered_map<std::string, Metadata> m_metadata;
};

}  // namespace

std::vector<uint8_t> NrbfWriter::Write(const NrbfValue& root) { return Emitter().Run(root); }

}  // namespace engine
