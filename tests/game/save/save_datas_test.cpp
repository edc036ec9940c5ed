// Loading, repairing and saving the saved record and the settings through the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameDatas.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/NrbfDocument.h"
#include "engine/platform/NrbfWriter.h"
#include "engine/platform/PlayerPrefs.h"
#include "save_text.h"

namespace {

using Game::GameDatas;
using SavedDatas = GameDatas::SavedDatas;
using WorldData = SavedDatas::WorldData;
namespace fs = std::filesystem;

// Runs loading, repair and saving against real files in a temporary folder, together with the
// settings that go through the preferences store and the audio mixer. The data path, the
// preferences store, the loaded state and the mixer are shared by the whole process, so set-up
// resets the first three before each test. Tests usually put bytes at the save path, load them,
// and read the file back to compare it with the record in memory. Resetting the loaded state and
// loading again plays the part of a restart.
class SaveDatasTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = savetest::TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        engine::Application::SetPersistentDataPath(m_dir);
        engine::PlayerPrefs::SetFilePath("");
        // The loaded state is static and outlives any GameDatas object. Without this reset, a load
        // in an earlier test would still count, and the test that saves before the first load
        // would prove nothing.
        SavedDatas::ResetDataLoaded();
    }
    // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
    // before the caller loads them.
    void WriteFile(const std::vector<uint8_t>& bytes) const {
        std::ofstream(SavedDatas::path(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A file that cannot be opened gives an empty vector, which then fails to deserialize instead
    // of stopping the test here.
    std::vector<uint8_t> ReadFile() const {
        std::ifstream in(SavedDatas::path(), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    // Matches on the prefix only, because the rest of the name varies. Each comparison adds 0 or
    // 1.
    int CorruptFileCount() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(m_dir))
            n += e.path().filename().string().starts_with("product.sav.corrupt-");
        return n;
    }
    std::string m_dir;
};

// Takes the record by value, so the caller's copy is untouched. Applied to a default record, it
// gives what a load must return when no usable file is found.
SavedDatas Repaired(SavedDatas d) {
    d.UpdateSaveDatas();
    return d;
}

TEST_F(SaveDatasTest, FirstLaunchGivesDefaultsAndWritesTheFileAtOnce) {
    GameDatas datas;
    int raised = 0;
    // The event is static and the handler captures a local by reference, so it has to be removed
    // before this test returns.
    const auto id = GameDatas::onLoadComplete.Add([&] { ++raised; });
    datas.LoadDatas();
    GameDatas::onLoadComplete.Remove(id);
    EXPECT_EQ(raised, 1);
    const SavedDatas& d = datas.savedDatas();
    EXPECT_EQ(d.unlockedCharacters, std::vector<int32_t>{0});
    EXPECT_EQ(d.unlockedBalls, std::vector<int32_t>{0});
    EXPECT_EQ(d.unlockedWorlds, std::vector<int32_t>{0});
    ASSERT_EQ(d.worldDatas.size(), 1u);
    EXPECT_EQ(d.worldDatas.at(0), WorldData(1, 0, 0));
    // A new record starts at 1, whereas a loaded record that lacks this member keeps 0.
    EXPECT_EQ(d.totalDaysLaunches, 1u);
    EXPECT_TRUE(d.isFirstJackpot);
    ASSERT_TRUE(fs::exists(SavedDatas::path()));
    // The save is written under the temporary name and then renamed, so nothing may be left there
    // after a successful write.
    EXPECT_FALSE(fs::exists(SavedDatas::path() + ".tmp"));
    const auto back = SavedDatas::Deserialize(ReadFile());
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == d);
}

// Builds a well-formed stream holding one object with a single coins member. The caller picks the
// class name and the member type, so the stream can be wrong in exactly one respect while still
// parsing as a stream.
std::vector<uint8_t> Stream(const char* className, engine::NrbfValue::PrimitiveType coinsType) {
    engine::NrbfDocument doc;
    const auto* cls = doc.NewClass(
        {className, "Lib", {{"coins", {engine::NrbfValue::BinaryType::Primitive, coinsType, {}, {}}}}, true});
    auto* o = doc.NewObject(cls);
    o->values = {engine::NrbfValue::Primitive(coinsType, 5)};
    return engine::NrbfWriter::Write(engine::NrbfValue::Of(o));
}

TEST_F(SaveDatasTest, UnreadableFilesLoadAsDefaultsAreSetAsideAndLoggedOnce) {
    SavedDatas progress;
    progress.diamonds = 77;
    const std::vector<uint8_t> good = progress.Serialize();
    std::vector<uint8_t> random(3000);
    // A fixed formula rather than a generator, so a failure repeats with the same bytes. For i = 1
    // the product shifted right by 13 is 324027, whose low byte is 187.
    for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    const std::string text = "{\"not\": \"a save\"}";
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"random bytes", random},
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"another program's file", std::vector<uint8_t>(text.begin(), text.end())},
        {"a stream of another root type", Stream("Game.Other", engine::NrbfValue::PrimitiveType::Int32)},
        {"a member of the wrong type", Stream("Game.GameDatas+SavedDatas", engine::NrbfValue::PrimitiveType::UInt32)},
        {"empty", {}},
    };
    int expectedAside = 0;
    for (const auto& c : cases) {
        // Makes each case a first load again, within the same folder, so the files set aside add
        // up from case to case.
        SavedDatas::ResetDataLoaded();
        WriteFile(c.bytes);
        // The error count runs for the whole process, so the check compares it with the value
        // before the load.
        const int errors = engine::Log::CountOf(engine::Log::Level::Error);
        const SavedDatas d = SavedDatas::LoadDatas();
        EXPECT_EQ(engine::Log::CountOf(engine::Log::Level::Error), errors + 1) << c.what;
        EXPECT_TRUE(d == Repaired(SavedDatas())) << c.what;
        // Over the six cases the expected count runs 1, 2, 3, 3, 3, 3.
        expectedAside = std::min(expectedAside + 1, 3);
        EXPECT_EQ(CorruptFileCount(), expectedAside) << c.what;  // the newest three are kept
        // The load also replaces the unreadable file with the defaults, so the next start finds a
        // file it can read.
        const auto written = SavedDatas::Deserialize(ReadFile());
        ASSERT_TRUE(written) << c.what;
        EXPECT_TRUE(*written == d) << c.what;
    }
}

TEST_F(SaveDatasTest, SetAsideKeepsTheBytesOfTheUnreadableFile) {
    const std::vector<uint8_t> junk = {0, 1, 2, 3, 4, 5};
    WriteFile(junk);
    SavedDatas::LoadDatas();
    for (const auto& e : fs::directory_iterator(m_dir)) {
        // The folder also holds the save that the load has just written, which must be skipped.
        if (!e.path().filename().string().starts_with("product.sav.corrupt-")) continue;
        std::ifstream in(e.path(), std::ios::binary);
        EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), junk);
        return;
    }
    // Reached only when no name matched, since a match returns from the loop.
    FAIL() << "no file set aside";
}

TEST_F(SaveDatasTest, RepairExamples) {
    // setUp edits a default record before it is written to disk, and check sees the record after
    // loading. Both are plain function pointers, so the lambdas in the table cannot capture
    // anything.
    struct Example {
        const char* what;
        void (*setUp)(SavedDatas&);
        void (*check)(const SavedDatas&);
    };
    const Example examples[] = {
        {"missing planet record from the earlier goal counter and best",
         [](SavedDatas& d) {
             d.unlockedWorlds = {0, 2};
             d.characterLevel = 3;
             d.bestScore = 500;
             d.selectedWorldId = 2;
         },
         [](const SavedDatas& d) {
             // Planet 2 is unlocked but has no record, so one is made with multiplier 1, the goal
             // from characterLevel and the best from bestScore. Planet 0 already has a record and
             // does not take these values.
             EXPECT_EQ(d.worldDatas.at(2), WorldData(1, 3, 500));
             EXPECT_EQ(d.worldDatas.at(0), WorldData(1, 0, 0));
         }},
        {"earlier levels go to world 0 only when higher, whatever planet is selected",
         [](SavedDatas& d) {
             d.worldDatas[0].strengthLevel = 6;
             d.worldDatas[0].bounceLevel = 1;
             d.strengthLevel = 4;
             d.bounceLevel = 3;
             d.speedLevel = 2;
             d.unlockedWorlds = {0, 1};
             d.worldDatas[1] = WorldData(1, 0, 0);
             d.selectedWorldId = 1;
         },
         [](const SavedDatas& d) {
             // The higher level wins for each kind: 6 against 4 stays 6, 1 against 3 becomes 3,
             // and speed takes the earlier 2.
             EXPECT_EQ(d.worldDatas.at(0).strengthLevel, 6);
             EXPECT_EQ(d.worldDatas.at(0).bounceLevel, 3);
             EXPECT_EQ(d.worldDatas.at(0).speedLevel, 2);
             EXPECT_EQ(d.worldDatas.at(1), WorldData(1, 0, 0));
             // The earlier fields are cleared once moved, so a later load has nothing to apply
             // again.
             EXPECT_EQ(d.strengthLevel + d.bounceLevel + d.speedLevel, 0);
         }},
        {"wrapped negative coins", [](SavedDatas& d) { d.coins = -10; },
         [](const SavedDatas& d) {
             EXPECT_EQ(d.worldDatas.at(0).coins, 4294967284ull);
             EXPECT_EQ(d.coins, 0);
         }},
        {"earlier coins replace the planet's balance",
         [](SavedDatas& d) {
             d.coins = 250;
             d.worldDatas[0].coins = 1000;
         },
         [](const SavedDatas& d) {
             // The earlier balance replaces the planet's own and is not added to it: 250, not
             // 1250. An earlier balance of 0 counts as nothing to move, as the next example shows.
             EXPECT_EQ(d.worldDatas.at(0).coins, 250u);
             EXPECT_EQ(d.coins, 0);
         }},
        {"zero coins change nothing", [](SavedDatas& d) { d.worldDatas[0].coins = 1000; },
         [](const SavedDatas& d) { EXPECT_EQ(d.worldDatas.at(0).coins, 1000u); }},
        {"golden-ball count moves to ball 1's launches",
         [](SavedDatas& d) {
             d.goldenBallCount = 4;
             d.temporaryBallLaunches[1] = 9;
         },
         [](const SavedDatas& d) {
             // The count overwrites the 9 launches already there; it does not make 13.
             EXPECT_EQ(d.temporaryBallLaunches.at(1), 4);
             EXPECT_EQ(d.goldenBallCount, 0);
         }},
        {"empty unlock lists get world 0 and ball 0",
         [](SavedDatas& d) {
             d.unlockedWorlds.clear();
             d.unlockedBalls.clear();
             d.worldDatas.clear();
         },
         [](const SavedDatas& d) {
             EXPECT_EQ(d.unlockedWorlds, std::vector<int32_t>{0});
             EXPECT_EQ(d.unlockedBalls, std::vector<int32_t>{0});
             // Looking up with at() throws on a missing key, so this also proves that a record was
             // created for the planet put back in the list.
             EXPECT_EQ(d.worldDatas.at(0), WorldData(1, 0, 0));
         }},
    };
    for (const Example& e : examples) {
        SCOPED_TRACE(e.what);
        SavedDatas::ResetDataLoaded();
        SavedDatas before;
        e.setUp(before);
        WriteFile(before.Serialize());
        const SavedDatas after = SavedDatas::LoadDatas();
        e.check(after);
        // Reading the file again proves that the repaired record was saved, not just held in
        // memory.
        const auto written = SavedDatas::Deserialize(ReadFile());
        ASSERT_TRUE(written);
        EXPECT_TRUE(*written == after);
    }
}

// A record of an earlier version may lack members: they read as zero or empty, then get repaired.
TEST_F(SaveDatasTest, AbsentMembersReadAsZeroOrEmptyBeforeTheRepair) {
    engine::NrbfDocument doc;
    using BT = engine::NrbfValue::BinaryType;
    using PT = engine::NrbfValue::PrimitiveType;
    // The class name is the expected one but the library name is not. The load still accepts it,
    // so the library part does not decide whether a file is readable.
    const auto* cls = doc.NewClass({"Game.GameDatas+SavedDatas",
                                    "Old, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null",
                                    {{"diamonds", {BT::Primitive, PT::Int32, {}, {}}},
                                     {"characterLevel", {BT::Primitive, PT::Int32, {}, {}}},
                                     {"worldDatas", {BT::Object, PT::None, {}, {}}}},
                                    true});
    auto* o = doc.NewObject(cls);
    // The values must follow the order of the member list above.
    o->values = {engine::NrbfValue::Int32(12), engine::NrbfValue::Int32(2), engine::NrbfValue()};
    WriteFile(engine::NrbfWriter::Write(engine::NrbfValue::Of(o)));
    const SavedDatas d = SavedDatas::LoadDatas();
    EXPECT_EQ(d.diamonds, 12);
    EXPECT_EQ(d.totalDaysLaunches, 0u);
    EXPECT_FALSE(d.isFirstJackpot);
    EXPECT_TRUE(d.unlockedCharacters.empty());
    EXPECT_TRUE(d.missions.empty());
    EXPECT_EQ(d.unlockedWorlds, std::vector<int32_t>{0});
    // The goal 2 comes from characterLevel. The best is 0 because the stream has no bestScore.
    EXPECT_EQ(d.worldDatas.at(0), WorldData(1, 2, 0));
    // Absent members do not make a file unreadable, so nothing is set aside.
    EXPECT_EQ(CorruptFileCount(), 0);
}

TEST_F(SaveDatasTest, SettingsDriveTheMixerAndPersistExceptVibration) {
    GameDatas datas;
    datas.LoadDatas();
    datas.SetIsSoundActive(false);
    datas.SetMusicVolume(0.5f);
    datas.SetSfxVolume(0.25f);
    datas.SetIsVibrationActive(false);
    datas.SetEnableOENotifications(true);
    datas.SetFirstTimeOEPopup(false);
    float db = 1;
    auto& mixer = engine::AudioMixer::main();
    EXPECT_TRUE(mixer.GetFloat("Master", db));
    // Sound off puts the master level at -80 dB, whatever the two volumes are.
    EXPECT_EQ(db, -80.0f);
    mixer.GetFloat("Music", db);
    // Volume maps in a straight line onto decibels, 80 * v - 80: 0.5 gives -40 and 0.25 gives -60.
    EXPECT_EQ(db, -40.0f);
    mixer.GetFloat("Sfx", db);
    EXPECT_EQ(db, -60.0f);
    datas.SaveDatas();
    EXPECT_FALSE(datas.dirty);

    engine::PlayerPrefs::SetFilePath("");  // a restart reads the store from disk
    SavedDatas::ResetDataLoaded();
    GameDatas restarted;
    restarted.LoadDatas();
    EXPECT_FALSE(restarted.isSoundActive());
    EXPECT_EQ(restarted.musicVolume(), 0.5f);
    EXPECT_EQ(restarted.sfxVolume(), 0.25f);
    // Set to false above, yet true after the restart: vibration is the one setting here that is
    // not stored.
    EXPECT_TRUE(restarted.isVibrationActive());
    EXPECT_TRUE(restarted.enableOENotifications());
    EXPECT_FALSE(restarted.firstTimeOEPopup());
    // Moves the mixer away from the stored setting, so only LoadSettings can bring back -80. Doing
    // so must not mark the record dirty.
    mixer.SetFloat("Master", 5);
    restarted.LoadSettings();
    mixer.GetFloat("Master", db);
    EXPECT_EQ(db, -80.0f);
    EXPECT_FALSE(restarted.dirty);
    // The fallback is -1, so reading 0 shows that the language key was written although this test
    // never sets a language.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GameDatas::PlayerPrefKey::Language, -1), 0);
}

TEST_F(SaveDatasTest, SaveBeforeTheFirstLoadWritesPreferencesButNoFile) {
    GameDatas datas;
    datas.SetIsSoundActive(false);
    // Nothing has been loaded yet, so the record holds only defaults. Writing it could replace
    // real progress on disk, while the preferences can still be stored.
    datas.SaveDatas();
    EXPECT_FALSE(fs::exists(SavedDatas::path()));
    engine::PlayerPrefs::SetFilePath("");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GameDatas::PlayerPrefKey::SoundActive, -1), 0);
}

TEST_F(SaveDatasTest, SaveWritesOnlyWhenDirty) {
    GameDatas datas;
    datas.LoadDatas();
    // With the file gone, its presence after a save shows whether that save wrote anything. The
    // load leaves the record clean, so the first save writes nothing.
    fs::remove(SavedDatas::path());
    datas.SaveDatas();
    EXPECT_FALSE(fs::exists(SavedDatas::path()));
    datas.SetDiamonds(5);
    datas.SaveDatas();
    ASSERT_TRUE(fs::exists(SavedDatas::path()));
    EXPECT_EQ(SavedDatas::Deserialize(ReadFile())->diamonds, 5);
}

TEST_F(SaveDatasTest, FailedWriteIsLoggedAndTheNextSaveTriesAgain) {
    GameDatas datas;
    datas.LoadDatas();
    datas.SetDiamonds(9);
    fs::remove(SavedDatas::path());
    fs::create_directory(SavedDatas::path());  // a folder where the file should be: rename fails
    const int errors = engine::Log::CountOf(engine::Log::Level::Error);
    datas.SaveDatas();
    EXPECT_GT(engine::Log::CountOf(engine::Log::Level::Error), errors);
    // A failed write does not lose the value held in memory.
    EXPECT_EQ(datas.diamonds(), 9);
    fs::remove(SavedDatas::path());
    // Changing the value marks the record dirty again, so the retry does not depend on what the
    // failed save did to the flag.
    datas.SetDiamonds(10);
    datas.SaveDatas();
    EXPECT_EQ(SavedDatas::Deserialize(ReadFile())->diamonds, 10);
}

}  // namespace

namespace {

// A save holding a planet's record without its id in the unlocked list (an earlier build, or a
// repaired file): unlocking the planet adds the id and keeps the record's coins, levels, goal and
// best distance.
TEST_F(SaveDatasTest, UnlockingAPlanetKeepsTheRecordTheSaveAlreadyHolds) {
    SavedDatas saved;
    // Multiplier 3, goal 2 and best distance 700.
    WorldData record(3, 2, 700);
    record.coins = 900;
    record.strengthLevel = 4;
    saved.worldDatas[2] = record;
    WriteFile(saved.Serialize());
    GameDatas datas;
    datas.LoadDatas();
    // The repair adds records for unlocked planets but does not unlock a planet because it has a
    // record.
    ASSERT_FALSE(datas.IsWorldUnlocked(2));
    ASSERT_EQ(datas.savedDatas().worldDatas.count(2), 1u);
    // Copied after the load, so the comparison below covers only what UnlockWorld does.
    const WorldData before = datas.savedDatas().worldDatas.at(2);
    datas.UnlockWorld(2);
    EXPECT_TRUE(datas.IsWorldUnlocked(2));
    EXPECT_EQ(datas.savedDatas().worldDatas.at(2), before);
    EXPECT_EQ(datas.GetWorldBestScore(2), 700);
    EXPECT_EQ(datas.GetWorldCurrentGoal(2), 2);
}

}  // namespace
