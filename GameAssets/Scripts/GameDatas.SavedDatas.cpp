/*
 * Stores the player's progress as a .NET binary object stream and reads it back. Saving turns the
 * record into an object graph through GraphBuilder and hands it to the NRBF writer; loading parses
 * the bytes into a graph, and RecordReader copies it member by member into a zeroed record. Both
 * directions walk the same Members() table, which ties stream names to fields. LoadDatas must run
 * before SaveDatas writes anything: it also moves values from older save layouts into the
 * per-world records and writes the result back at once.
 */
#include "GameDatas.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <variant>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/NrbfDocument.h"
#include "engine/platform/NrbfReader.h"
#include "engine/platform/NrbfWriter.h"

namespace Game {

namespace {

using engine::NrbfDocument;
using engine::NrbfValue;
using V = NrbfValue;
using BT = NrbfValue::BinaryType;
using PT = NrbfValue::PrimitiveType;
using SavedDatas = GameDatas::SavedDatas;
using WorldData = SavedDatas::WorldData;
using MissionData = SavedDatas::MissionData;

// Size limit handed to AtomicFile::Read, 16,777,216 bytes. LoadDatas treats a failed read like a
// failed parse, setting the file aside and starting from the defaults.
constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;
constexpr size_t kKeptCorruptFiles = 3;

// ---- the stream's type names ----

const std::string kLibrary = "Planetee, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
const std::string kInt32 = "System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
// These names are part of the file format. Deserialize compares the root object's class name with
// kSavedDatas, so a changed string makes existing saves unreadable.
const std::string kSavedDatas = "Game.GameDatas+SavedDatas";
const std::string kWorldData = "Game.GameDatas+SavedDatas+WorldData";
const std::string kMissionData = "Game.GameDatas+SavedDatas+MissionData";
const std::string kDayTime = "DaytimeMaterial+DayTime";

// Builds a closed generic type name. Each argument gets its own brackets because a qualified name
// contains commas itself: two arguments A and B give "[[A],[B]]" after the type name.
std::string Generic(const std::string& name, const std::vector<std::string>& args) {
    std::string s = "System.Collections.Generic." + name + "[";
    for (size_t i = 0; i < args.size(); ++i) s += (i ? ",[" : "[") + args[i] + "]";
    return s + "]";
}

V::TypeInfo Primitive(PT p) { return {BT::Primitive, p, {}, {}}; }
// System classes carry no library name, while Class ties the type to kLibrary. The ClassInfo
// entries in MakeSchema and MakeDictionary keep the same split, with an empty library string for
// system types.
V::TypeInfo SystemClass(std::string name) { return {BT::SystemClass, PT::None, std::move(name), {}}; }
V::TypeInfo Class(std::string name) { return {BT::Class, PT::None, std::move(name), kLibrary}; }

// ---- the record's members, in file order ----

using Field =
    std::variant<uint32_t SavedDatas::*, int32_t SavedDatas::*, bool SavedDatas::*, std::vector<int32_t> SavedDatas::*,
                 std::map<int32_t, int32_t> SavedDatas::*, std::map<int32_t, WorldData> SavedDatas::*,
                 std::map<int32_t, MissionData> SavedDatas::*, DaytimeMaterial::DayTime SavedDatas::*>;
// Pairs a member's name in the stream with a typed pointer to its field. The alternative held in
// the variant selects the metadata in TypeOf, the ValueOf overload when saving and the Read
// overload when loading.
struct MemberSpec {
    const char* name;
    Field field;
};

// The order here is the order of the root object's values: MakeSchema lists the member names from
// this table and Build pushes the values from it, so the two cannot drift apart. Loading looks
// members up by name and does not depend on the order. A field missing from this table is neither
// saved nor loaded. A field of a new type also needs an alternative in Field, a branch in TypeOf
// and overloads of ValueOf and Read.
const std::vector<MemberSpec>& Members() {
    static const std::vector<MemberSpec> members = {
        {"lastApplicationLaunchTime", &SavedDatas::lastApplicationLaunchTime},
        {"firstApplicationLaunchTime", &SavedDatas::firstApplicationLaunchTime},
        {"lastApplicationQuitTime", &SavedDatas::lastApplicationQuitTime},
        {"consecutiveDaysLaunches", &SavedDatas::consecutiveDaysLaunches},
        {"totalDaysLaunches", &SavedDatas::totalDaysLaunches},
        {"lastFreeGiftTime", &SavedDatas::lastFreeGiftTime},
        {"lastDailyGiftTime", &SavedDatas::lastDailyGiftTime},
        {"firstLaunch", &SavedDatas::firstLaunch},
        {"tutorialDone", &SavedDatas::tutorialDone},
        {"bestScore", &SavedDatas::bestScore},
        {"selectedCharacterId", &SavedDatas::selectedCharacterId},
        {"selectedCharacterType", &SavedDatas::selectedCharacterType},
        {"coins", &SavedDatas::coins},
        {"diamonds", &SavedDatas::diamonds},
        {"strengthLevel", &SavedDatas::strengthLevel},
        {"speedLevel", &SavedDatas::speedLevel},
        {"bounceLevel", &SavedDatas::bounceLevel},
        {"bonusLevel", &SavedDatas::bonusLevel},
        {"characterLevel", &SavedDatas::characterLevel},
        {"unlockedCharacters", &SavedDatas::unlockedCharacters},
        {"unlockedMissionCharacters", &SavedDatas::unlockedMissionCharacters},
        {"unlockedBalls", &SavedDatas::unlockedBalls},
        {"unlockedWorlds", &SavedDatas::unlockedWorlds},
        {"temporaryBallLaunches", &SavedDatas::temporaryBallLaunches},
        {"selectedWorldId", &SavedDatas::selectedWorldId},
        {"selectedBallId", &SavedDatas::selectedBallId},
        {"isFirstJackpot", &SavedDatas::isFirstJackpot},
        {"jackpotProgression", &SavedDatas::jackpotProgression},
        {"goldenBallCount", &SavedDatas::goldenBallCount},
        {"lifetimeShots", &SavedDatas::lifetimeShots},
        {"worldDatas", &SavedDatas::worldDatas},
        {"dayTime", &SavedDatas::dayTime},
        {"GDPRConsent", &SavedDatas::GDPRConsent},
        {"alreadyUsedAGoldenBall", &SavedDatas::alreadyUsedAGoldenBall},
        {"ratingPromptShown", &SavedDatas::ratingPromptShown},
        {"sessionCount", &SavedDatas::sessionCount},
        {"isInstagramCharacterUnlocked", &SavedDatas::isInstagramCharacterUnlocked},
        {"isInstagramShown", &SavedDatas::isInstagramShown},
        {"missions", &SavedDatas::missions},
        {"scoreWithCharactersMissionIDs", &SavedDatas::scoreWithCharactersMissionIDs},
        {"isMissionsUpdated", &SavedDatas::isMissionsUpdated},
    };
    return members;
}

// ---- class metadata, as the runtime describes these types ----

struct Dictionary {
    V::ClassInfo empty;  // no KeyValuePairs member: a dictionary that never held an entry
    V::ClassInfo filled;
    V::ClassInfo pair;  // KeyValuePair, a value type
    std::string pairName;
};

// Objects in a graph are created with pointers to these ClassInfo entries, so a schema has to stay
// in place for as long as such a graph is in use.
struct Schema {
    V::ClassInfo saved, world, mission, dayTime, list, comparer;
    Dictionary ints, worlds, missions;
};

// The value type is given twice: valueQualifiedName goes into the generic type names, valueType
// describes the pair's "value" member. Both must name the same type, as with the world name plus
// library and Class(kWorldData).
Dictionary MakeDictionary(const std::string& valueQualifiedName, const V::TypeInfo& valueType) {
    Dictionary d;
    const std::vector<std::string> args = {kInt32, valueQualifiedName};
    d.pairName = Generic("KeyValuePair`2", args);
    const V::TypeInfo comparer = SystemClass(Generic("GenericEqualityComparer`1", {kInt32}));
    d.empty = {Generic("Dictionary`2", args),
               "",
               {{"Version", Primitive(PT::Int32)}, {"Comparer", comparer}, {"HashSize", Primitive(PT::Int32)}},
               true};
    // The filled form is the empty one with KeyValuePairs added as the fourth member. Dict relies
    // on this order: it sets three values first and appends the pairs last.
    d.filled = d.empty;
    d.filled.members.push_back({"KeyValuePairs", SystemClass(d.pairName + "[]")});
    d.pair = {d.pairName, "", {{"key", Primitive(PT::Int32)}, {"value", valueType}}, true};
    return d;
}

// Gives the stream type for a field from its C++ type alone, so the table needs no separate type
// column. The names built here for lists and dictionaries must match those in MakeSchema and
// MakeDictionary, which describe the objects themselves.
V::TypeInfo TypeOf(const Field& field) {
    return std::visit(
        [](auto p) -> V::TypeInfo {
            using T = std::remove_reference_t<decltype(std::declval<SavedDatas>().*p)>;
            // The final else takes whatever type is left, which is the day-time enumeration at
            // present. A new Field alternative without a branch of its own would compile and be
            // declared as kDayTime.
            if constexpr (std::is_same_v<T, uint32_t>)
                return Primitive(PT::UInt32);
            else if constexpr (std::is_same_v<T, int32_t>)
                return Primitive(PT::Int32);
            else if constexpr (std::is_same_v<T, bool>)
                return Primitive(PT::Boolean);
            else if constexpr (std::is_same_v<T, std::vector<int32_t>>)
                return SystemClass(Generic("List`1", {kInt32}));
            else if constexpr (std::is_same_v<T, std::map<int32_t, int32_t>>)
                return SystemClass(Generic("Dictionary`2", {kInt32, kInt32}));
            else if constexpr (std::is_same_v<T, std::map<int32_t, WorldData>>)
                return SystemClass(Generic("Dictionary`2", {kInt32, kWorldData + ", " + kLibrary}));
            else if constexpr (std::is_same_v<T, std::map<int32_t, MissionData>>)
                return SystemClass(Generic("Dictionary`2", {kInt32, kMissionData + ", " + kLibrary}));
            else
                return Class(kDayTime);
        },
        field);
}

Schema MakeSchema() {
    Schema s;
    s.saved = {kSavedDatas, kLibrary, {}, true};
    for (const MemberSpec& m : Members()) s.saved.members.push_back({m.name, TypeOf(m.field)});
    // The members follow the order in which ValueOf lists a world's values: the 64-bit coins
    // first, then seven 32-bit integers. A new member must be added at the same position in both
    // places, since values are matched to members by position.
    s.world = {kWorldData, kLibrary, {{"coins", Primitive(PT::UInt64)}}, true};
    for (const char* n :
         {"goldMultiplier", "currentGoal", "finishedGoal", "highScore", "strengthLevel", "speedLevel", "bounceLevel"}) {
        s.world.members.push_back({n, Primitive(PT::Int32)});
    }
    // Same rule as for the world: these five members line up with the five values written for a
    // mission.
    s.mission = {kMissionData,
                 kLibrary,
                 {{"level", Primitive(PT::Int32)},
                  {"progression", Primitive(PT::Int32)},
                  {"canBeClaimed", Primitive(PT::Boolean)},
                  {"completed", Primitive(PT::Boolean)},
                  {"pushed", Primitive(PT::Boolean)}},
                 true};
    // The .NET runtime stores an enumeration as an object with a single field named value__, and
    // RecordReader looks it up by that name.
    s.dayTime = {kDayTime, kLibrary, {{"value__", Primitive(PT::Int32)}}, true};
    s.list = {Generic("List`1", {kInt32}),
              "",
              {{"_items", {BT::PrimitiveArray, PT::Int32, {}, {}}},
               {"_size", Primitive(PT::Int32)},
               {"_version", Primitive(PT::Int32)}},
              true};
    s.comparer = {Generic("GenericEqualityComparer`1", {kInt32}), "", {}, true};
    s.ints = MakeDictionary(kInt32, Primitive(PT::Int32));
    s.worlds = MakeDictionary(kWorldData + ", " + kLibrary, Class(kWorldData));
    s.missions = MakeDictionary(kMissionData + ", " + kLibrary, Class(kMissionData));
    return s;
}

// Built on the first call and kept until the program ends, which gives graph objects class
// pointers that stay valid.
const Schema& TheSchema() {
    static const Schema schema = MakeSchema();
    return schema;
}

// ---- record -> graph ----

// The bucket count a dictionary reaches when its entries are added one by one: it starts at 3 and
// grows to the first size of this table at least twice the old one. Readers use it to size their
// table, and an entry-holding dictionary must not report 0.
int32_t HashSizeFor(size_t count) {
    static const int32_t sizes[] = {3,     7,     11,    17,    23,    29,    37,    47,    59,    71,    89,    107,
                                    131,   163,   197,   239,   293,   353,   431,   521,   631,   761,   919,   1103,
                                    1327,  1597,  1931,  2333,  2801,  3371,  4049,  4861,  5839,  7013,  8419,  10103,
                                    12143, 14591, 17519, 21023, 25229, 30293, 36353, 43627, 52361, 62851, 75431, 90523};
    // Example: 4 entries exceed 3, the doubled size is 6 and the next table size is 7. With 8
    // entries, 7 is too small as well, so 14 leads to 17. A count equal to the size still fits: 7
    // entries stay at 7. The 64-bit type leaves room for the doubling.
    int64_t size = 3;
    while (static_cast<int64_t>(count) > size) {
        const int64_t wanted = 2 * size;
        const int32_t* next = std::find_if(std::begin(sizes), std::end(sizes), [&](int32_t s) { return s >= wanted; });
        // Past the table's last size the result is twice the old size plus one, so 90523 is
        // followed by 181047 and the loop still ends.
        size = next != std::end(sizes) ? *next : wanted + 1;
    }
    return static_cast<int32_t>(size);
}

// Turns one record into an object graph whose nodes are created by the given document. The builder
// keeps only a reference, so the document must outlive it. Its cached empty array and comparer
// come from that document too, hence one builder for each document.
class GraphBuilder {
public:
    explicit GraphBuilder(NrbfDocument& doc) : m_doc(doc), m_schema(TheSchema()) {}

    // Values are pushed in Members() order, matching the member list of the saved class. The visit
    // hands each field to the ValueOf overload for its type.
    V Build(const SavedDatas& data) {
        V::Object* root = m_doc.NewObject(&m_schema.saved);
        for (const MemberSpec& m : Members()) {
            root->values.push_back(std::visit([&](auto p) { return ValueOf(data.*p); }, m.field));
        }
        return V::Of(root);
    }

private:
    V ValueOf(uint32_t v) { return V::UInt32(v); }
    V ValueOf(int32_t v) { return V::Int32(v); }
    V ValueOf(bool v) { return V::Boolean(v); }
    // An enumeration is boxed in an object with one Int32. It passes true to NewObject, as the
    // key-value pairs do; both are value types in .NET.
    V ValueOf(DaytimeMaterial::DayTime v) {
        V::Object* o = m_doc.NewObject(&m_schema.dayTime, true);
        o->values = {V::Int32(static_cast<int32_t>(v))};
        return V::Of(o);
    }
    // A list of n items has the capacity Add leaves it with: 0, then 4, doubling; every empty list
    // shares the one empty array, as the runtime's lists do.
    V ValueOf(const std::vector<int32_t>& list) {
        const size_t n = list.size();
        // Examples: 1 to 4 items give capacity 4, 5 items give 8 and 9 items give 16. bit_ceil
        // rounds up to a power of two, and max lifts 1 and 2 to 4.
        const size_t capacity = n == 0 ? 0 : std::max<size_t>(4, std::bit_ceil(n));
        V items;
        if (capacity == 0) {
            if (m_emptyArray.IsNull()) m_emptyArray = V::Of(m_doc.NewInt32Array(0));
            items = m_emptyArray;
        } else {
            // The array has the full capacity, so for 5 items it holds 8 elements and only the
            // first 5 are filled here. A reader has to go by _size, not by the array's length.
            V::Array* a = m_doc.NewInt32Array(capacity);
            for (size_t i = 0; i < n; ++i) a->elements[i] = V::Int32(list[i]);
            items = V::Of(a);
        }
        V::Object* o = m_doc.NewObject(&m_schema.list);
        // The values are _items, _size and _version. The version equals the count, as in a .NET
        // list that was only filled by n calls of Add, each raising it by one.
        o->values = {items, V::Int32(static_cast<int32_t>(n)), V::Int32(static_cast<int32_t>(n))};
        return V::Of(o);
    }
    V ValueOf(const std::map<int32_t, int32_t>& map) {
        return Dict(m_schema.ints, map, [](int32_t v) { return V::Int32(v); });
    }
    V ValueOf(const std::map<int32_t, WorldData>& map) {
        return Dict(m_schema.worlds, map, [&](const WorldData& w) {
            V::Object* o = m_doc.NewObject(&m_schema.world);
            o->values = {V::UInt64(w.coins),       V::Int32(w.goldMultiplier), V::Int32(w.currentGoal),
                         V::Int32(w.finishedGoal), V::Int32(w.highScore),      V::Int32(w.strengthLevel),
                         V::Int32(w.speedLevel),   V::Int32(w.bounceLevel)};
            return V::Of(o);
        });
    }
    V ValueOf(const std::map<int32_t, MissionData>& map) {
        return Dict(m_schema.missions, map, [&](const MissionData& m) {
            V::Object* o = m_doc.NewObject(&m_schema.mission);
            o->values = {V::Int32(m.level), V::Int32(m.progression), V::Boolean(m.canBeClaimed),
                         V::Boolean(m.completed), V::Boolean(m.pushed)};
            return V::Of(o);
        });
    }

    // Writes a dictionary in the runtime's serialized form: version, comparer, bucket count and,
    // only if there are entries, an array of pairs. valueOf converts one mapped value, which lets
    // the three map types share this code.
    template <typename T, typename F>
    V Dict(const Dictionary& schema, const std::map<int32_t, T>& map, F valueOf) {
        // Created with the first dictionary and reused by the later ones, so they refer to one
        // comparer object.
        if (m_comparer.IsNull()) m_comparer = V::Of(m_doc.NewObject(&m_schema.comparer));
        const int32_t n = static_cast<int32_t>(map.size());
        // The class must fit the number of values: an empty map gets the three-member class and
        // bucket count 0, a filled one the four-member class.
        V::Object* o = m_doc.NewObject(map.empty() ? &schema.empty : &schema.filled);
        o->values = {V::Int32(n), m_comparer, V::Int32(map.empty() ? 0 : HashSizeFor(map.size()))};
        if (!map.empty()) {
            V::Array* pairs = m_doc.NewArray(V::Array::Shape::Binary);
            pairs->elementType = SystemClass(schema.pairName);
            pairs->lengths = {n};
            // std::map iterates in ascending key order, so the pairs are written sorted by key
            // whatever the order of insertion.
            for (const auto& [key, value] : map) {
                V::Object* pair = m_doc.NewObject(&schema.pair, true);
                pair->values = {V::Int32(key), valueOf(value)};
                pairs->elements.push_back(V::Of(pair));
            }
            o->values.push_back(V::Of(pairs));
        }
        return V::Of(o);
    }

    NrbfDocument& m_doc;
    const Schema& m_schema;
    // Null until the first empty list is written; later empty lists refer to the same array
    // object.
    V m_emptyArray;
    V m_comparer;
};

// ---- graph -> record ----

class RecordReader {
public:
    // Once false it stays false, and error keeps the message of the first failure. Deserialize
    // checks it after each member, so one reader serves one record.
    bool ok = true;
    std::string error;

    void Read(const V& v, uint32_t& out) { Take(v.AsUInt32(), out); }
    void Read(const V& v, int32_t& out) { Take(v.AsInt32(), out); }
    void Read(const V& v, bool& out) { Take(v.AsBoolean(), out); }
    void Read(const V& v, DaytimeMaterial::DayTime& out) {
        const V::Object* o = Expect(v.AsObject(), "an enumeration");
        // Starts at 0 so that an object without value__ yields the enumerator with value 0.
        int32_t raw = 0;
        if (o) Member(*o, "value__", raw);
        out = static_cast<DaytimeMaterial::DayTime>(raw);
    }
    void Read(const V& v, std::vector<int32_t>& out) {
        out.clear();
        if (v.IsNull()) return;  // an absent list is taken as empty
        const V::Object* o = Expect(v.AsObject(), "a list");
        if (!o) return;
        const V* items = o->Get("_items");
        const V::Array* a = items ? items->AsArray() : nullptr;
        int32_t size = 0;
        Member(*o, "_size", size);
        // _items may be longer than _size because it has the list's capacity: size 5 with 8
        // elements is fine, size 9 with 8 is refused. The pointer is tested first, so a missing
        // array never reaches the size comparison, and the sign is tested before the cast to
        // size_t.
        if (!Expect(a, "list items") || size < 0 || static_cast<size_t>(size) > a->elements.size())
            return Fail("bad list size");
        out.reserve(static_cast<size_t>(size));
        // The ok test ends the loop at the first item of the wrong type.
        for (int32_t i = 0; i < size && ok; ++i) {
            int32_t item = 0;
            Read(a->elements[static_cast<size_t>(i)], item);
            out.push_back(item);
        }
    }
    template <typename T>
    void Read(const V& v, std::map<int32_t, T>& out) {
        out.clear();
        if (v.IsNull()) return;  // an absent map is taken as empty
        const V::Object* o = Expect(v.AsObject(), "a dictionary");
        if (!o) return;
        const V* pairs = o->Get("KeyValuePairs");
        // Dict leaves this member out for an empty map, so its absence means no entries and is no
        // error.
        if (!pairs || pairs->IsNull()) return;
        const V::Array* a = Expect(pairs->AsArray(), "dictionary pairs");
        if (!a) return;
        for (const V& e : a->elements) {
            const V::Object* pair = Expect(e.AsObject(), "a key-value pair");
            const V* key = pair ? pair->Get("key") : nullptr;
            const V* value = pair ? pair->Get("value") : nullptr;
            // Expect has already recorded the failure if the pair is not an object; returning here
            // keeps the null pointers from being taken for an incomplete pair.
            if (!ok) return;
            if (!key || !value) return Fail("incomplete key-value pair");
            int32_t k = 0;
            T item{};
            Read(*key, k);
            ReadValue(*value, item);
            if (!ok) return;
            // emplace does not replace an existing entry. A repeated key therefore fails the whole
            // read instead of silently dropping one of the two values.
            if (!out.emplace(k, item).second) return Fail("duplicate dictionary key");
        }
    }

private:
    // An empty optional counts as a type mismatch and leaves out unchanged. T is deduced from both
    // arguments, so the accessor and the field must have exactly the same type; no integer
    // conversion takes place.
    template <typename T>
    void Take(std::optional<T> value, T& out) {
        if (value)
            out = *value;
        else
            Fail("member of the wrong type");
    }
    // Hands the pointer back unchanged, which lets callers record the failure and test for null in
    // one step.
    template <typename T>
    T Expect(T p, const char* what) {
        if (!p) Fail(std::string("expected ") + what);
        return p;
    }
    void Fail(std::string message) {
        if (ok) error = std::move(message);
        ok = false;
    }
    template <typename T>
    void Member(const V::Object& o, const char* name, T& out) {
        if (const V* v = o.Get(name)) Read(*v, out);  // absent: stays zero
    }
    // The ReadValue overloads convert the mapped value of a dictionary entry, so the map reader
    // can call one name for integers, worlds and missions.
    void ReadValue(const V& v, int32_t& out) { Read(v, out); }
    void ReadValue(const V& v, WorldData& out) {
        const V::Object* o = Expect(v.AsObject(), "a planet record");
        if (!o) return;
        // Taken directly because Read has no overload for uint64_t. As with the other members, a
        // missing one leaves the field as it was constructed.
        if (const V* c = o->Get("coins")) Take(c->AsUInt64(), out.coins);
        Member(*o, "goldMultiplier", out.goldMultiplier);
        Member(*o, "currentGoal", out.currentGoal);
        Member(*o, "finishedGoal", out.finishedGoal);
        Member(*o, "highScore", out.highScore);
        Member(*o, "strengthLevel", out.strengthLevel);
        Member(*o, "speedLevel", out.speedLevel);
        Member(*o, "bounceLevel", out.bounceLevel);
    }
    void ReadValue(const V& v, MissionData& out) {
        const V::Object* o = Expect(v.AsObject(), "a mission record");
        if (!o) return;
        Member(*o, "level", out.level);
        Member(*o, "progression", out.progression);
        Member(*o, "canBeClaimed", out.canBeClaimed);
        Member(*o, "completed", out.completed);
        Member(*o, "pushed", out.pushed);
    }
};

// A record as the runtime's deserializer starts it: every member zero, false or empty.
SavedDatas ZeroRecord() {
    // Only the members assigned below are reset after default construction. A new SavedDatas field
    // with a nonzero or non-empty default needs a line here too, or files without that member
    // would load the default instead of zero.
    SavedDatas d;
    d.totalDaysLaunches = 0;
    d.firstLaunch = false;
    d.isFirstJackpot = false;
    d.unlockedCharacters.clear();
    d.unlockedBalls.clear();
    d.unlockedWorlds.clear();
    d.worldDatas.clear();
    d.dayTime = DaytimeMaterial::DayTime::None;
    return d;
}

}  // namespace

// The document must live until Write returns, since the graph's values refer to objects it
// created.
std::vector<uint8_t> SavedDatas::Serialize() const {
    NrbfDocument doc;
    return engine::NrbfWriter::Write(GraphBuilder(doc).Build(*this));
}

// All or nothing: any parse error, wrong root or bad member gives nullopt, never a half-filled
// record. The message is copied to error only when the caller passes a pointer, and for a bad
// member it begins with that member's name.
std::optional<SavedDatas> SavedDatas::Deserialize(std::span<const uint8_t> bytes, std::string* error) {
    NrbfDocument doc;
    std::string message;
    if (!engine::NrbfReader::Read(bytes, doc, &message)) {
        if (error) *error = message;
        return std::nullopt;
    }
    const V::Object* root = doc.root.AsObject();
    if (!root || root->cls->name != kSavedDatas) {
        if (error) *error = "the stream does not hold a saved record";
        return std::nullopt;
    }
    SavedDatas data = ZeroRecord();
    RecordReader reader;
    for (const MemberSpec& m : Members()) {
        const V* v = root->Get(m.name);
        // A member the stream lacks keeps its zero value, so files written before a field existed
        // still load.
        if (!v) continue;
        std::visit([&](auto p) { reader.Read(*v, data.*p); }, m.field);
        if (!reader.ok) {
            if (error) *error = std::string(m.name) + ": " + reader.error;
            return std::nullopt;
        }
    }
    return data;
}

std::string SavedDatas::path() { return engine::Application::persistentDataPath() + "/" + FILENAME; }

SavedDatas SavedDatas::LoadDatas() {
    SavedDatas data;
    const std::string file = path();
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::vector<uint8_t> bytes;
        std::string error;
        std::optional<SavedDatas> read;
        // read stays empty when either the file read or the parse fails, so both cases end in the
        // branch below with the message of the step that failed.
        if (engine::AtomicFile::Read(file, kMaxFileBytes, bytes, &error)) read = Deserialize(bytes, &error);
        if (read) {
            data = std::move(*read);
        } else {
            engine::Log::Error(
                engine::Log::Str("save file unreadable (", error, "); set aside, starting from the defaults"));
            SetAside(file);
        }
    }
    // Must come before the SaveDatas call, which returns without writing while this flag is false.
    m_dataLoaded = true;
    // Runs for a fresh record as well as a loaded one, so a first start also gets world 0, ball 0
    // and a record for each unlocked world.
    data.UpdateSaveDatas();
    SaveDatas(data);
    return data;
}

// Before the first load this reports success without writing, which keeps a record that was never
// loaded from replacing the player's file.
bool SavedDatas::SaveDatas(const SavedDatas& data) {
    if (!m_dataLoaded) return true;
    std::string error;
    std::error_code ec;
    // The error code is not examined; if the directory could not be made, the write below fails
    // and reports it.
    std::filesystem::create_directories(engine::Application::persistentDataPath(), ec);
    if (!engine::AtomicFile::Write(path(), data.Serialize(), &error)) {
        // Logged only when saving starts to fail. Ten failures in a row give one error line, and
        // the next success gives one info line.
        if (!s_saveFailing) engine::Log::Error(engine::Log::Str("save failed (", error, "); the previous file is kept"));
        s_saveFailing = true;
        return false;
    }
    if (s_saveFailing) engine::Log::Info("save works again");
    s_saveFailing = false;
    return true;
}

// Keeps an unreadable file for inspection or recovery, and only the newest few of them.
void SavedDatas::SetAside(const std::string& file) {
    std::string error;
    if (!engine::AtomicFile::SetAside(file, kKeptCorruptFiles, &error)) engine::Log::Error(error);
}

// Returns the existing record untouched or inserts a new one first, so callers can write through
// the reference. This differs from GameDatas::FindWorld, which never inserts.
SavedDatas::WorldData& SavedDatas::WorldRecord(int32_t worldId) {
    return worldDatas.try_emplace(worldId, WorldData(1, 0, 0)).first->second;
}

// Moves values kept once per save in older layouts into the per-world and per-ball maps. Each
// moved value is then set to zero, so running this again on a later load finds nothing to move and
// leaves newer progress alone. Collections are filled before the moves, which then find the
// records of the unlocked worlds in place.
void SavedDatas::UpdateSaveDatas() {
    // Steps 1 and 7 (missing maps and lists become empty ones) happen as the file is read:
    // an absent or null collection is read as an empty one.
    if (unlockedWorlds.empty()) unlockedWorlds.push_back(0);
    if (unlockedBalls.empty()) unlockedBalls.push_back(0);
    for (int32_t id : unlockedWorlds) {
        // Existing records are kept. Only the selected world inherits the old best score; other
        // new records start with 0.
        if (!worldDatas.contains(id))
            worldDatas.emplace(id, WorldData(1, characterLevel, id == selectedWorldId ? bestScore : 0));
    }
    // Earlier single upgrade levels go to world 0 when higher than its own.
    for (auto [recordLevel, worldLevel] :
         {std::pair{&bounceLevel, &WorldData::bounceLevel}, std::pair{&strengthLevel, &WorldData::strengthLevel},
          std::pair{&speedLevel, &WorldData::speedLevel}}) {
        // Zero or less means there is nothing to move. The higher level wins: an old 5 against a
        // world's 3 gives 5, an old 2 against 3 leaves 3, and the old field is cleared in both
        // cases.
        if (*recordLevel < 1) continue;
        WorldData& world0 = WorldRecord(0);
        if (world0.*worldLevel < *recordLevel) world0.*worldLevel = *recordLevel;
        *recordLevel = 0;
    }
    if (goldenBallCount >= 1) {
        // Key 1 is the ball id GameDatas uses for the golden ball. The old count replaces any
        // count already stored there.
        temporaryBallLaunches[1] = goldenBallCount;
        goldenBallCount = 0;
    }
    // An earlier 32-bit balance that wrapped past its maximum reads as negative.
    if (coins < 0) {
        WorldRecord(selectedWorldId).coins = 4294967294ULL + static_cast<int64_t>(coins);
        coins = 0;
    } else if (coins > 0) {
        WorldRecord(selectedWorldId).coins = static_cast<uint64_t>(coins);
        coins = 0;
    }
}

}  // namespace Game
