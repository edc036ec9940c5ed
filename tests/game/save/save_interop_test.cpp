// The save file against the runtime's own BinaryFormatter (mono), both ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unordered_map>

#include "GameDatas.h"
#include "engine/platform/NrbfReader.h"
#include "save_text.h"

namespace {

using Game::GameDatas;
using SavedDatas = GameDatas::SavedDatas;
using engine::NrbfValue;

// Compares the save format with a reference program run under mono, in both directions, over four
// records. Each test builds its record through the case's factory function and hands it to the
// reference as a serialized file or as text. Results are then compared as text, as records, or as
// graphs of the stream's objects. The text form is what both sides share, so savetest::ToText has
// to agree with what the reference prints and reads. Each mono call must finish before the file it
// writes is read.
std::vector<int32_t> Range(int n, int start = 0) {
    std::vector<int32_t> v;
    for (int i = 0; i < n; ++i) v.push_back(start + i * 3);
    return v;
}

// Starts from the defaults and clears the collections, so lists and a map of length zero go
// through both writers.
SavedDatas Empty() {
    SavedDatas d;
    d.unlockedCharacters.clear();
    d.unlockedBalls.clear();
    d.unlockedWorlds.clear();
    d.worldDatas.clear();
    return d;
}

// Puts numbers at the ends of their types, with -1 in places, so that a field written with the
// wrong width or sign comes back changed.
SavedDatas Limits() {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
    constexpr uint32_t kUMax = std::numeric_limits<uint32_t>::max();
    SavedDatas d;
    d.lastApplicationLaunchTime = kUMax;
    d.firstApplicationLaunchTime = 0;
    d.lastApplicationQuitTime = kUMax - 1;
    // 2147483648 is one more than a signed 32-bit integer can hold, so reading this field as
    // signed would turn it negative.
    d.consecutiveDaysLaunches = 1u << 31;
    d.totalDaysLaunches = kUMax;
    d.lastFreeGiftTime = 1;
    d.lastDailyGiftTime = kUMax;
    d.firstLaunch = false;
    d.tutorialDone = true;
    d.bestScore = kMin;
    d.selectedCharacterId = kMax;
    d.selectedCharacterType = -1;
    d.coins = kMin;
    d.diamonds = kMax;
    d.strengthLevel = kMin;
    d.speedLevel = kMax;
    d.bounceLevel = -1;
    d.bonusLevel = kMax;
    d.characterLevel = kMin;
    // Deliberately not in ascending order, because a list must keep the order of its elements.
    d.unlockedCharacters = {kMin, kMax, 0, -1};
    d.unlockedMissionCharacters = {kMax};
    d.temporaryBallLaunches = {{kMin, kMax}, {kMax, kMin}, {0, -1}};
    d.selectedWorldId = kMax;
    d.selectedBallId = kMin;
    d.isFirstJackpot = false;
    d.jackpotProgression = kMax;
    d.goldenBallCount = kMin;
    d.lifetimeShots = kMax;
    SavedDatas::WorldData w(kMin, kMax, kMin);
    // The largest unsigned 64-bit value, which neither a signed integer of that size nor a double
    // can hold exactly.
    w.coins = std::numeric_limits<uint64_t>::max();
    w.finishedGoal = kMax;
    w.strengthLevel = kMin;
    w.speedLevel = kMax;
    w.bounceLevel = -1;
    d.worldDatas = {{kMin, w}, {kMax, SavedDatas::WorldData(0, 0, 0)}};
    d.dayTime = DaytimeMaterial::DayTime::None;
    d.GDPRConsent = true;
    d.alreadyUsedAGoldenBall = true;
    d.ratingPromptShown = kMin;
    d.sessionCount = kMax;
    d.isInstagramCharacterUnlocked = true;
    d.isInstagramShown = true;
    d.missions = {{kMin, {kMax, kMin, true, true, true}}, {kMax, {kMin, kMax, false, true, false}}};
    d.scoreWithCharactersMissionIDs = {kMin};
    d.isMissionsUpdated = true;
    return d;
}

// Lists across the capacity steps and maps across the bucket-size steps.
SavedDatas Filled() {
    SavedDatas d;
    // Range steps by 3, so this list runs from 0 to 48. A .NET list grows through capacities 4, 8,
    // 16 and 32: 17, 9 and 5 elements each pass a step by one, and 4 fills the first exactly.
    d.unlockedCharacters = Range(17);
    d.unlockedMissionCharacters = Range(4, 100);
    d.unlockedBalls = Range(5);
    d.unlockedWorlds = Range(9);
    for (int i = 0; i < 8; ++i) d.temporaryBallLaunches[i] = 10 * i + 1;
    // 18 entries go one past the .NET dictionary size 17, as the 8 ball entries above go one past
    // 7.
    for (int i = 0; i < 18; ++i) {
        SavedDatas::WorldData w(i + 1, i, 1000 * i);
        // Beyond 32 bits from i = 1 on; i = 17 gives 20987654132091. The cast and the suffix keep
        // the product in 64 bits.
        w.coins = 1234567890123ull * static_cast<uint64_t>(i);
        w.strengthLevel = i;
        w.speedLevel = 2 * i;
        w.bounceLevel = 3 * i;
        d.worldDatas[i] = w;
    }
    // The flags follow different periods, so swapped flags show up. Entry 7 is {1, 49, false,
    // false, true} and entry 10 is {1, 70, true, true, true}.
    for (int i = 0; i < 20; ++i) d.missions[i] = {i % 3, i * 7, i % 2 == 0, i % 5 == 0, i % 3 == 1};
    d.scoreWithCharactersMissionIDs = Range(3, 7);
    d.selectedWorldId = 4;
    return d;
}

// Holds a function rather than a record, so the record is built inside the running test and not
// while tests are being registered.
struct Case {
    const char* name;
    SavedDatas (*make)();
};

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
const Case kCases[] = {
    {"defaults", [] { return SavedDatas(); }},
    {"empty", Empty},
    {"limits", Limits},
    {"filled", Filled},
};

// A missing file gives an empty vector, so a failed mono run shows up later as a stream that
// cannot be read.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Two graphs are equal when their classes, members and values match and they share nodes alike.
class GraphComparer {
public:
    bool Equal(const NrbfValue& a, const NrbfValue& b) {
        if (a.kind() != b.kind() || a.primitiveType() != b.primitiveType()) return false;
        switch (a.kind()) {
            case NrbfValue::Kind::Null:
                return true;
            case NrbfValue::Kind::Primitive:
                // Compares the stored bits, so no rounding or numeric conversion can hide a
                // difference.
                return a.bits() == b.bits();
            case NrbfValue::Kind::String:
                return *static_cast<const std::string*>(a.node()) == *static_cast<const std::string*>(b.node());
            default:
                break;
        }
        // The pair is recorded before the members are visited. A node met again, even through a
        // cycle, is settled by the next line and not walked a second time, so the recursion ends.
        auto [it, first] = m_pairs.emplace(a.node(), b.node());
        if (!first) return it->second == b.node();
        if (const auto* oa = a.AsObject()) {
            // The kinds were found equal above, so b is an object here too.
            const auto* ob = b.AsObject();
            if (!(*oa->cls == *ob->cls) || oa->valueType != ob->valueType || oa->values.size() != ob->values.size())
                return false;
            // The sizes were compared above, so the index is valid in both lists.
            for (size_t i = 0; i < oa->values.size(); ++i) {
                if (!Equal(oa->values[i], ob->values[i])) return false;
            }
            return true;
        }
        const auto* aa = a.AsArray();
        const auto* ab = b.AsArray();
        if (aa->shape != ab->shape || !(aa->elementType == ab->elementType) || aa->lengths != ab->lengths ||
            aa->elements.size() != ab->elements.size())
            return false;
        for (size_t i = 0; i < aa->elements.size(); ++i) {
            if (!Equal(aa->elements[i], ab->elements[i])) return false;
        }
        return true;
    }

private:
    // Maps a node of the first graph to the node of the second it was first paired with.
    std::unordered_map<const void*, const void*> m_pairs;
};

class SaveInterop : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        m_program = savetest::ReferenceProgram();
        // A fatal failure during set-up keeps the test body from running without a reference
        // program.
        ASSERT_FALSE(m_program.empty());
        // Test processes may run in parallel: one folder per test and record.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The name of a parameterized test holds a slash before the case name, which would
        // otherwise be taken as a subfolder.
        std::replace(name.begin(), name.end(), '/', '-');
        m_dir = savetest::TempDir("interop-" + name);
    }
    // Error output is merged into the result, so a failure message shows what mono reported. The
    // check is non-fatal because a fatal one needs a function that returns void.
    std::string Mono(const std::string& args) {
        int status = 0;
        const std::string out = savetest::Run("mono " + m_program + " " + args + " 2>&1", status);
        EXPECT_EQ(status, 0) << out;
        return out;
    }
    std::string m_program;
    std::string m_dir;
};

TEST_P(SaveInterop, FileWrittenHereIsReadByTheReferenceWithEveryValue) {
    const SavedDatas record = GetParam().make();
    const std::vector<uint8_t> bytes = record.Serialize();
    std::ofstream(m_dir + "/here.sav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The output must match in full, so even a stray warning from mono fails the test.
    EXPECT_EQ(Mono("read " + m_dir + "/here.sav"), savetest::ToText(record));
}

TEST_P(SaveInterop, FileWrittenByTheReferenceIsReadHereWithEveryValue) {
    const SavedDatas record = GetParam().make();
    WriteAll(m_dir + "/record.txt", savetest::ToText(record));
    Mono("write " + m_dir + "/record.txt " + m_dir + "/mono.sav");
    const std::vector<uint8_t> theirs = ReadAll(m_dir + "/mono.sav");
    std::string error;
    const std::optional<SavedDatas> read = SavedDatas::Deserialize(theirs, &error);
    ASSERT_TRUE(read) << error;
    // The text comparison shows which value differs, and the one below applies the record's own
    // equality.
    EXPECT_EQ(savetest::ToText(*read), savetest::ToText(record));
    EXPECT_TRUE(*read == record);
}

// The same records as the reference writes them: the same graph of classes, members, types and
// values, shared the same way, in a stream of the same length (only object ids may differ).
TEST_P(SaveInterop, StreamMatchesTheReferenceRecordForRecord) {
    const SavedDatas record = GetParam().make();
    WriteAll(m_dir + "/record.txt", savetest::ToText(record));
    Mono("write " + m_dir + "/record.txt " + m_dir + "/mono.sav");
    const std::vector<uint8_t> theirs = ReadAll(m_dir + "/mono.sav");
    const std::vector<uint8_t> ours = record.Serialize();
    // Both documents must live until the comparison is done, because the graphs are walked through
    // pointers to their nodes.
    engine::NrbfDocument a, b;
    ASSERT_TRUE(engine::NrbfReader::Read(theirs, a));
    ASSERT_TRUE(engine::NrbfReader::Read(ours, b));
    EXPECT_TRUE(GraphComparer().Equal(a.root, b.root));
    // Object ids take a fixed four bytes in this format, so different numbering does not change
    // the length.
    EXPECT_EQ(ours.size(), theirs.size());
}

INSTANTIATE_TEST_SUITE_P(Records, SaveInterop, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
