// The progression screens opened on their own (--panel) from a fresh data folder and from one
// with much progress, with their tabs pressed through a script; the screenshots are kept under
// the build folder for a look.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "GameDatas.h"
#include "engine/platform/PlayerPrefs.h"

namespace fs = std::filesystem;
using e2e::ChildProcess;

namespace {

const std::string kBinary = PLANETEE_BINARY_DIR "/planetee";
const fs::path kShots = fs::path(PLANETEE_BINARY_DIR) / "screens" / "progression";

// Reference points of the consent button and of the club house's tabs.
const char* kAccept = R"({"t": 1.6, "press": [540, 1364]}, {"t": 1.7, "release": [540, 1364]})";
const char* kTabs = R"({"t": 3.5, "press": [540, 865]}, {"t": 3.6, "release": [540, 865]},
 {"t": 4.5, "press": [865, 865]}, {"t": 4.6, "release": [865, 865]})";

class ProgressionScreens : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("planetee-e2e-progression-" + std::string(info->name()) + "-" +
                                           std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        fs::create_directories(kShots);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A record far into the game, written with the store's own serializer; consent given.
    void WriteProgress(bool startUpReportsMade = true) {
        Game::GameDatas::SavedDatas s;
        s.firstLaunch = false;
        s.tutorialDone = true;
        s.diamonds = 180;
        s.unlockedCharacters = {0, 1, 2, 3, 4, 5, 6, 7};
        s.unlockedMissionCharacters = {1};
        s.isInstagramCharacterUnlocked = true;
        s.selectedCharacterId = 3;
        s.unlockedBalls = {0, 2};
        s.temporaryBallLaunches = {{4, 3}};
        s.selectedBallId = 2;
        s.unlockedWorlds = {0, 1, 2};
        s.selectedWorldId = 1;
        for (int w = 0; w < 3; ++w) {
            Game::GameDatas::SavedDatas::WorldData world(2 + w, w < 2 ? 4 : 1, 900 + 400 * w);
            world.coins = 12500 + 40000 * static_cast<uint64_t>(w);
            world.strengthLevel = 6 - w;
            s.worldDatas[w] = world;
        }
        s.missions[0] = {1, 12, true, false, false};   // claimable, with a surplus for the next level
        s.missions[1] = {3, 0, false, true, true};     // completed
        s.missions[2] = {0, 2, false, false, false};   // under way, half of its first level
        s.missions[5] = {2, 10, true, false, true};    // claimable at its last level
        s.missions[16] = {1, 3, false, false, false};
        s.isMissionsUpdated = startUpReportsMade;
        const std::vector<uint8_t> bytes = s.Serialize();
        std::ofstream((dir / "data" / Game::GameDatas::SavedDatas::FILENAME).string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        engine::PlayerPrefs::SetFilePath((dir / "data" / engine::PlayerPrefs::fileName).string());
        engine::PlayerPrefs::SetInt("GDPRAnswered", 1);
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        engine::PlayerPrefs::SetFilePath("");
    }

    // Opens `panel`, runs `events` and takes a screenshot at each time; returns the exit code.
    int Show(const std::string& panel, const std::string& events, const std::vector<std::pair<double, std::string>>& shots,
             std::string& output) {
        const std::string script = (dir / "script.json").string();
        std::ofstream(script) << "[" << events << "]";
        std::vector<std::string> args = {kBinary, "--headless", "--fixed-dt", "0.016666667", "--data-dir",
                                         (dir / "data").string(), "--script", script, "--window", "360x640"};
        if (!panel.empty()) {
            args.push_back("--panel");
            args.push_back(panel);
        }
        double last = 0;
        for (const auto& [t, name] : shots) {
            args.push_back("--screenshot-at");
            args.push_back(std::to_string(t) + ":" + (kShots / name).string());
            last = std::max(last, t);
        }
        args.push_back("--max-seconds");
        args.push_back(std::to_string(last + 0.2));
        return ChildProcess::Run(args, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, output);
    }

    static void ExpectShots(const std::vector<std::pair<double, std::string>>& shots, const std::string& output) {
        EXPECT_NE(output.find("scene 'MainScene' loaded"), std::string::npos) << "the screen never opened:\n" << output;
        EXPECT_EQ(output.find("[error] --panel"), std::string::npos) << output;
        for (const auto& [t, name] : shots) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(fs::exists(kShots / name)) << output;
            EXPECT_GT(fs::file_size(kShots / name), 10000u);
        }
    }

    fs::path dir;
};

TEST_F(ProgressionScreens, EachScreenOpensFromAFreshFolder) {
    const std::vector<std::pair<std::string, std::vector<std::pair<double, std::string>>>> runs = {
        {"ClubHousePanel", {{3.4, "fresh_club_characters.png"}, {4.4, "fresh_club_balls.png"}, {5.4, "fresh_club_worlds.png"}}},
        {"MissionPanel", {{3.4, "fresh_missions.png"}}},
        {"ShopPanel", {{3.4, "fresh_shop.png"}}},
    };
    for (const auto& [panel, shots] : runs) {
        SCOPED_TRACE(panel);
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        std::string out;
        const std::string events = std::string(kAccept) + (panel == "ClubHousePanel" ? std::string(",") + kTabs : "");
        ASSERT_EQ(Show(panel, events, shots, out), 0) << out;
        ExpectShots(shots, out);
    }
}

TEST_F(ProgressionScreens, EachScreenOpensOverMuchProgress) {
    WriteProgress();
    const std::vector<std::pair<std::string, std::vector<std::pair<double, std::string>>>> runs = {
        {"ClubHousePanel", {{3.4, "progress_club_characters.png"}, {4.4, "progress_club_balls.png"}, {5.4, "progress_club_worlds.png"}}},
        {"MissionPanel", {{3.4, "progress_missions.png"}, {6.0, "progress_missions_bottom.png"}}},
        {"SettingsPanel", {{3.4, "progress_settings.png"}}},
    };
    // A flick up the mission list: it keeps going on its own and stops at the bottom.
    std::string flick;
    for (const double t : {3.5, 4.0, 4.5})
        flick += (flick.empty() ? "" : ", ") + std::string(R"({"t": )") + std::to_string(t) + R"(, "press": [540, 1700]}, )" +
                 R"({"t": )" + std::to_string(t + 0.05) + R"(, "drag": [540, 1100]}, )" + R"({"t": )" +
                 std::to_string(t + 0.1) + R"(, "drag": [540, 500]}, )" + R"({"t": )" + std::to_string(t + 0.12) +
                 R"(, "release": [540, 500]})";
    for (const auto& [panel, shots] : runs) {
        SCOPED_TRACE(panel);
        std::string out;
        const std::string events = panel == "ClubHousePanel" ? kTabs : panel == "MissionPanel" ? flick : "";
        ASSERT_EQ(Show(panel, events, shots, out), 0) << out;
        ExpectShots(shots, out);
    }
}

// An autoplay over a record with claimable missions opens the missions from home, claims them and
// plays on, looking in on the shop and the settings between rounds: the round report lists the
// screens and the record holds the rewards.
TEST_F(ProgressionScreens, AutoplayClaimsAMissionReward) {
    WriteProgress();
    const std::string report = (dir / "report.json").string();
    std::string out;
    ASSERT_EQ(ChildProcess::Run({kBinary, "--headless", "--no-render", "--fixed-dt", "0.016666667", "--seed", "1",
                                 "--data-dir", (dir / "data").string(), "--autoplay", "5", "--report", report},
                                {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, out),
              0)
        << out;
    EXPECT_NE(out.find("autoplay: claimed the mission Hole hunter"), std::string::npos) << out;
    const std::string screens = e2e::ReadFile(report);
    for (const char* screen : {"\"MissionPanel\"", "\"ShopPanel\"", "\"SettingsPanel\""})
        EXPECT_NE(screens.find(screen), std::string::npos) << screen << " in " << screens;
    const std::string bytes = e2e::ReadFile((dir / "data" / Game::GameDatas::SavedDatas::FILENAME).string());
    const auto saved = Game::GameDatas::SavedDatas::Deserialize(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->missions.at(0).level, 2) << "one level claimed, its surplus carried over";
    EXPECT_TRUE(saved->missions.at(5).completed) << "a last level claimed";
}

// One chest bought with a tap: the coins fly and the saved record pays for it.
TEST_F(ProgressionScreens, TheExchangeIsPaidAndSaved) {
    WriteProgress();
    const std::vector<std::pair<double, std::string>> shots = {{3.4, "progress_shop_exchange.png"},
                                                              {4.2, "progress_shop.png"}};
    std::string out;
    ASSERT_EQ(Show("ShopPanel", R"({"t": 3.1, "press": [540, 1250]}, {"t": 3.2, "release": [540, 1250]})", shots, out), 0)
        << out;
    ExpectShots(shots, out);
    const std::string bytes = e2e::ReadFile((dir / "data" / Game::GameDatas::SavedDatas::FILENAME).string());
    std::string error;
    const auto saved = Game::GameDatas::SavedDatas::Deserialize(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), &error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(saved->diamonds, 160);
    EXPECT_EQ(saved->worldDatas.at(1).coins, 52500u + 5000u);
}

// The first start over an old record reports the planets and characters it holds: two missions
// become claimable at once and their banners follow each other.
TEST_F(ProgressionScreens, StartUpMissionsAreAnnouncedOneAfterTheOther) {
    WriteProgress(false);
    const std::vector<std::pair<double, std::string>> shots = {{2.2, "banner_first.png"}, {4.8, "banner_second.png"}};
    std::string out;
    ASSERT_EQ(Show("", "", shots, out), 0) << out;
    ExpectShots(shots, out);
}

}  // namespace
