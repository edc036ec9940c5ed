/*
 * Feeds hand-built serialized object graphs to NrbfReader and sends one graph through NrbfWriter
 * and back. The streams are lists of records that name each other by numeric id, so a reference
 * may point to a record that comes later or back to the root. One valid sample is read for its
 * exact contents, then cut and damaged to try the reader on bad input. The round trip builds its
 * graph in one document and reads it into another, so the comparison sees what the bytes carried.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/platform/NrbfReader.h"
#include "engine/platform/NrbfWriter.h"

namespace {

using engine::NrbfDocument;
using engine::NrbfReader;
using engine::NrbfValue;
using engine::NrbfWriter;
using BT = NrbfValue::BinaryType;
using PT = NrbfValue::PrimitiveType;

// Builds streams byte by byte, as another serializer would write them.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& u8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Bytes& i32(int32_t v) {
        // Lowest byte first. The value becomes unsigned before the shift so that negative numbers
        // work bit by bit: -7 gives F9 FF FF FF.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Bytes& str(const std::string& s) {
        // One length byte is enough for fewer than 128 bytes; longer strings need a length spread
        // over several bytes, which this helper does not write.
        u8(static_cast<uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // Record kind 0, root id, header id, then version 1.0. The root id picks the record that
    // becomes doc.root.
    Bytes& header(int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    Bytes& end() { return u8(11); }
};

std::vector<uint8_t> UntypedStream() {
    Bytes s;
    s.header().u8(12).i32(2).str("Lib");
    // ClassWithMembers: no member types, so every value is a record.
    s.u8(3).i32(1).str("Root").i32(6).str("n").str("text").str("items").str("again").str("later").str("nothing");
    // The library id, matching the record with id 2 above. From here the six member values follow
    // in the order of their names.
    s.i32(2);
    s.u8(8).u8(8).i32(-7);        // MemberPrimitiveTyped Int32
    s.u8(6).i32(3).str("hello");  // BinaryObjectString
    s.u8(9).i32(4);               // reference to an object array below
    s.u8(9).i32(3);               // the same string again
    s.u8(9).i32(5);               // forward reference to a string array
    s.u8(10);                     // ObjectNull
    s.u8(16).i32(4).i32(300);     // ArraySingleObject of 300: a value, a run of 298 nulls, a value
    // Primitive kind 16 is an unsigned 64-bit number; two words of -1 set all 64 bits.
    s.u8(8).u8(16).i32(-1).i32(-1);
    // The parts must add up to the array length: 1 + 298 + 1 = 300. Kind 14 has a four-byte count,
    // kind 13 below a one-byte count.
    s.u8(14).i32(298);
    s.u8(9).i32(1);                                             // back to the root: a cycle
    s.u8(17).i32(5).i32(3).u8(6).i32(6).str("a").u8(13).u8(2);  // ArraySingleString with a null run
    return s.end().b;
}

TEST(NrbfReader, ReadsUntypedClassesStringsObjectArraysNullRunsAndReferences) {
    NrbfDocument doc;
    std::string error;
    ASSERT_TRUE(NrbfReader::Read(UntypedStream(), doc, &error)) << error;
    const NrbfValue::Object* root = doc.root.AsObject();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->cls->name, "Root");
    EXPECT_EQ(root->cls->library, "Lib");
    EXPECT_EQ(root->Get("n")->AsInt32(), -7);
    EXPECT_EQ(*root->Get("text")->AsString(), "hello");
    EXPECT_EQ(root->Get("again")->node(), root->Get("text")->node());
    EXPECT_TRUE(root->Get("nothing")->IsNull());
    // An unknown member gives a null pointer, whereas a member that holds null gives a value whose
    // IsNull is true.
    EXPECT_EQ(root->Get("missing"), nullptr);
    const NrbfValue::Array* items = root->Get("items")->AsArray();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->elements.size(), 300u);
    EXPECT_EQ(items->elements[0].AsUInt64(), ~0ull);
    EXPECT_TRUE(items->elements[150].IsNull());
    EXPECT_EQ(items->elements[299].AsObject(), root);
    const NrbfValue::Array* later = root->Get("later")->AsArray();
    ASSERT_TRUE(later);
    ASSERT_EQ(later->elements.size(), 3u);
    EXPECT_EQ(*later->elements[0].AsString(), "a");
    EXPECT_TRUE(later->elements[2].IsNull());
}

TEST(NrbfReader, ReadsTypedClassesMetadataReuseInlineValuesAndBinaryArrays) {
    Bytes s;
    s.header().u8(12).i32(2).str("Lib");
    s.u8(5).i32(1).str("Root").i32(3).str("point").str("grid").str("c");
    s.u8(4).u8(2).u8(0);              // Class, Object, Primitive
    s.str("Pt").i32(2).u8(3).i32(2);  // Class detail: name + library; Primitive Char
    // Id -3, two Int32 members (kind 8) and library 2, followed directly by x = 10 and y = 20.
    // Later records find this layout through the id -3.
    s.u8(5).i32(-3).str("Pt").i32(2).str("x").str("y").u8(0).u8(0).u8(8).u8(8).i32(2).i32(10).i32(
        20);  // inline value object
    s.u8(9).i32(4);
    s.u8(0xC3).u8(0xA9);  // 'é' as UTF-8
    // BinaryArray, rectangular 2x2 of Pt (Class), elements reuse Pt's metadata.
    s.u8(7).i32(4).u8(2).i32(2).i32(2).i32(2).u8(4).str("Pt").i32(2);
    // Kind 1 carries its own id, the id of an object with the same class, and then just the
    // values: element 3 is -13, -3, x = 3, y = -3.
    for (int i = 0; i < 4; ++i) s.u8(1).i32(-10 - i).i32(-3).i32(i).i32(-i);
    NrbfDocument doc;
    std::string error;
    ASSERT_TRUE(NrbfReader::Read(s.end().b, doc, &error)) << error;
    const NrbfValue::Object* root = doc.root.AsObject();
    EXPECT_EQ(root->Get("point")->AsObject()->Get("y")->AsInt32(), 20);
    EXPECT_TRUE(root->Get("point")->AsObject()->valueType);
    EXPECT_EQ(root->Get("c")->bits(), 0xE9u);
    const NrbfValue::Array* grid = root->Get("grid")->AsArray();
    ASSERT_EQ(grid->lengths, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(grid->elements[3].AsObject()->Get("y")->AsInt32(), -3);
    EXPECT_EQ(grid->elements[3].AsObject()->cls, root->Get("point")->AsObject()->cls);
}

TEST(NrbfReader, RejectsMalformedStreams) {
    struct Bad {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The cases with huge sizes state far more elements than their few bytes could reasonably ask
    // for, so a size has to be checked before memory is reserved for it: three lengths of 100000
    // make 10^15 elements.
    const std::vector<Bad> cases = {
        {"empty", {}},
        {"not a header", Bytes().u8(5).b},
        {"wrong version", Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0).end().b},
        {"no root", Bytes().header(7).end().b},
        {"no end", Bytes().header().u8(6).i32(1).str("x").b},
        {"dangling reference", Bytes().header().u8(16).i32(1).i32(1).u8(9).i32(99).end().b},
        {"duplicate id", Bytes().header().u8(6).i32(1).str("x").u8(6).i32(1).str("y").end().b},
        {"unknown library", Bytes().header().u8(3).i32(1).str("A").i32(0).i32(5).end().b},
        {"unknown metadata", Bytes().header().u8(1).i32(1).i32(9).end().b},
        {"negative count", Bytes().header().u8(2).i32(1).str("A").i32(-1).end().b},
        {"count beyond the bytes", Bytes().header().u8(2).i32(1).str("A").i32(1000000).end().b},
        {"array beyond the bytes", Bytes().header().u8(15).i32(1).i32(0x7FFFFFFF).u8(8).end().b},
        {"huge null-run array", Bytes().header().u8(16).i32(1).i32(0x7FFFFFFF).u8(14).i32(0x7FFFFFFF).end().b},
        {"null run too long", Bytes().header().u8(16).i32(1).i32(2).u8(13).u8(3).end().b},
        {"huge rank product",
         Bytes().header().u8(7).i32(1).u8(2).i32(3).i32(100000).i32(100000).i32(100000).u8(2).end().b},
        {"bad primitive type", Bytes().header().u8(15).i32(1).i32(1).u8(4).end().b},
        {"bad binary type", Bytes().header().u8(4).i32(1).str("A").i32(1).str("m").u8(9).end().b},
        {"bad string length", Bytes().header().u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x7F).end().b},
        {"null run outside an array", Bytes().header().u8(13).u8(1).end().b},
    };
    for (const Bad& c : cases) {
        NrbfDocument doc;
        EXPECT_FALSE(NrbfReader::Read(c.bytes, doc)) << c.what;
    }
}

TEST(NrbfReader, RejectsDeepNestingWithoutExhaustingTheStack) {
    Bytes s;
    s.header().u8(12).i32(2).str("L");
    // Each object's only member is an inline object of the same class, 100000 deep.
    s.u8(3).i32(1).str("N").i32(1).str("m").i32(2);
    // Nine bytes per level: kind 1, a fresh id from -10 downward, and the class of object 1. A
    // reader that recursed without a limit could run out of stack here.
    for (int i = 0; i < 100000; ++i) s.u8(1).i32(-(i + 10)).i32(1);
    NrbfDocument doc;
    EXPECT_FALSE(NrbfReader::Read(s.end().b, doc));
}

TEST(NrbfReader, EveryTruncationAndRandomDamageFailsCleanly) {
    const std::vector<uint8_t> good = UntypedStream();
    // Stops one byte short of the whole stream, so losing just the closing record must fail too.
    for (size_t n = 0; n < good.size(); ++n) {
        NrbfDocument doc;
        EXPECT_FALSE(NrbfReader::Read(std::span(good.data(), n), doc)) << n;
    }
    std::mt19937 rng(5);
    for (int i = 0; i < 2000; ++i) {
        std::vector<uint8_t> bad = good;
        // Up to three bytes change, as positions can coincide or get their old value back. The
        // fixed seed makes a failing stream repeatable.
        for (int k = 0; k < 3; ++k) bad[rng() % bad.size()] = static_cast<uint8_t>(rng());
        NrbfDocument doc;
        NrbfReader::Read(bad, doc);  // any result, but no crash, hang or sanitizer report
    }
}

// A graph written here reads back identically, for every record kind the writer emits.
TEST(NrbfWriter, RoundTripsEveryRecordKind) {
    NrbfDocument doc;
    const NrbfValue::ClassInfo* point = doc.NewClass({"Pt", "Lib", {{"x", {BT::Primitive, PT::Double, {}, {}}}}, true});
    const NrbfValue::ClassInfo* root = doc.NewClass({"Root",
                                                     "Lib",
                                                     {{"s", {BT::String, PT::None, {}, {}}},
                                                      {"s2", {BT::String, PT::None, {}, {}}},
                                                      {"o", {BT::Object, PT::None, {}, {}}},
                                                      {"p", {BT::Class, PT::None, "Pt", "Lib"}},
                                                      {"objs", {BT::ObjectArray, PT::None, {}, {}}},
                                                      {"strs", {BT::StringArray, PT::None, {}, {}}},
                                                      {"grid", {BT::SystemClass, PT::None, "Pt[,]", {}}},
                                                      {"u", {BT::Object, PT::None, {}, {}}},
                                                      {"ch", {BT::Primitive, PT::Char, {}, {}}}},
                                                     true});
    // The final false and the blank member types ask for a class without type information, so each
    // value has to be written as a full record of its own.
    const NrbfValue::ClassInfo* untyped = doc.NewClass({"U", "Other", {{"a", {}}, {"b", {}}}, false});
    NrbfValue::Object* r = doc.NewObject(root);
    const NrbfValue s = doc.NewString("shared");
    NrbfValue::Object* p = doc.NewObject(point, true);
    p->values = {NrbfValue::Double(2.5)};
    NrbfValue::Array* objs = doc.NewArray(NrbfValue::Array::Shape::SingleObject);
    objs->elementType = {BT::Object, PT::None, {}, {}};
    objs->lengths = {400};
    // Leaves nulls at 1 and from 3 to 399: a single one and a run of 397, too long for a one-byte
    // count.
    objs->elements.assign(400, NrbfValue());
    objs->elements[0] = NrbfValue::Int64(-5);
    // Points back at the root before its values are set, which closes a cycle.
    objs->elements[2] = NrbfValue::Of(r);
    NrbfValue::Array* strs = doc.NewArray(NrbfValue::Array::Shape::SingleString);
    strs->elementType = {BT::String, PT::None, {}, {}};
    strs->lengths = {3};
    strs->elements = {s, NrbfValue(), doc.NewString("x")};
    NrbfValue::Array* grid = doc.NewArray(NrbfValue::Array::Shape::Binary);
    // Type 2 is the rectangular form, matching the two lengths; 2 x 1 asks for the two elements
    // below.
    grid->binaryArrayType = 2;
    grid->elementType = {BT::Class, PT::None, "Pt", "Lib"};
    grid->lengths = {2, 1};
    grid->elements = {NrbfValue::Of(p), NrbfValue::Of(p)};
    NrbfValue::Object* u = doc.NewObject(untyped);
    u->values = {NrbfValue::Boolean(true), s};
    // Values go by position in the class's member list, from s to ch. Coming last, the assignment
    // can refer to the nodes built above. The code 0x1F600 does not fit in 16 bits and needs four
    // bytes in UTF-8.
    r->values = {s,
                 s,
                 NrbfValue::UInt32(7),
                 NrbfValue::Of(p),
                 NrbfValue::Of(objs),
                 NrbfValue::Of(strs),
                 NrbfValue::Of(grid),
                 NrbfValue::Of(u),
                 NrbfValue::Primitive(PT::Char, 0x1F600)};

    NrbfDocument back;
    std::string error;
    ASSERT_TRUE(NrbfReader::Read(NrbfWriter::Write(NrbfValue::Of(r)), back, &error)) << error;
    const NrbfValue::Object* b = back.root.AsObject();
    ASSERT_TRUE(b);
    EXPECT_EQ(*b->Get("s")->AsString(), "shared");
    // The shared string must still be one node, not two equal ones.
    EXPECT_EQ(b->Get("s")->node(), b->Get("s2")->node());
    EXPECT_EQ(b->Get("o")->AsUInt32(), 7u);
    EXPECT_EQ(std::bit_cast<double>(b->Get("p")->AsObject()->Get("x")->bits()), 2.5);
    const NrbfValue::Array* bo = b->Get("objs")->AsArray();
    ASSERT_EQ(bo->elements.size(), 400u);
    EXPECT_EQ(bo->elements[0].kind(), NrbfValue::Kind::Primitive);
    EXPECT_EQ(bo->elements[2].AsObject(), b);
    EXPECT_TRUE(bo->elements[399].IsNull());
    EXPECT_EQ(*b->Get("strs")->AsArray()->elements[2].AsString(), "x");
    EXPECT_EQ(b->Get("grid")->AsArray()->lengths, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(b->Get("u")->AsObject()->cls->library, "Other");
    EXPECT_EQ(b->Get("u")->AsObject()->Get("b")->node(), b->Get("s")->node());
    EXPECT_EQ(b->Get("ch")->bits(), 0x1F600u);
}

}  // namespace
