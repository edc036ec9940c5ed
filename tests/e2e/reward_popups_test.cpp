// The reward popups in whole runs of the game binary against a local time service: a long
// autoplay meets the gift wheel and the jackpot, and a launch some hours after the last one
// shows the offline earnings and pays them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <span>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "GameDatas.h"
#include "support/PhpServer.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr long long kNoon = 1767268800;  // 2026-01-01 12:00:00 UTC: the same day five hours on

// Each test gets its own folder under the system temp path, named after the test and the process
// id, so tests running side by side don't share a save.
class RewardRun : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("planetee-e2e-rewards-" + std::string(info->name()) + "-" +
                                           std::to_string(::getpid()));
        // Process ids come round again, so a folder left by a killed run could carry the same
        // name. An old save in it would turn the first launch into a later one.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // A time service that always answers `seconds`: each launch's moment is fixed by the test.
    std::string TimeServiceRoot(const std::string& name, long long seconds) {
        // The name keeps the roots of one test apart: "first" and "later" each hold their own
        // timestamp.php with its own moment.
        const fs::path root = dir / name;
        fs::create_directories(root);
        // The stream is a temporary, closed at the end of this statement, so the script is
        // completely written before a server is started on the folder.
        std::ofstream(root / "timestamp.php") << "<?php\nheader('Content-Type: text/plain');\necho " << seconds
                                              << ";\n";
        return root.string();
    }
    // Takes the arguments by value because it puts the binary's path in front of them. SDL's dummy
    // drivers let the game start on a machine with no display or sound device.
    int Run(std::vector<std::string> args, std::string& out) {
        args.insert(args.begin(), PLANETEE_BINARY_DIR "/planetee");
        return e2e::ChildProcess::Run(args, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, out);
    }
    // Flattens the screens of all rounds into one list, in order and with repeats. operator[] on a
    // const json doesn't create a missing key, so the report must already hold "rounds", and each
    // round "screens".
    static std::vector<std::string> Screens(const json& report) {
        std::vector<std::string> all;
        for (const json& round : report["rounds"])
            for (const json& s : round["screens"]) all.push_back(s.get<std::string>());
        return all;
    }
    static bool Has(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    // Decodes the save in dataDir and returns the coins of the selected world. A world without an
    // entry counts as 0.
    uint64_t SavedCoins(const std::string& dataDir) {
        const std::string bytes = e2e::ReadFile(dataDir + "/product.sav");
        std::string error;
        const auto saved = Game::GameDatas::SavedDatas::Deserialize(
            std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), &error);
        EXPECT_TRUE(saved) << error;
        // EXPECT_TRUE records the failure but carries on, and the fatal ASSERT macros can't be
        // used in a function that returns a value, so this return keeps an empty result from being
        // dereferenced.
        if (!saved) return 0;
        const auto it = saved->worldDatas.find(saved->selectedWorldId);
        return it == saved->worldDatas.end() ? 0 : it->second.coins;
    }
    // Reads the amount from the first matching line of the game's output. It gives 0 both when the
    // line is absent and when it reports 0 coins, so callers that need a payment check for more
    // than 0.
    static uint64_t Collected(const std::string& out) {
        std::smatch m;
        if (!std::regex_search(out, m, std::regex("offline earnings: collected ([0-9]+) coins"))) return 0;
        return std::stoull(m[1]);
    }
    fs::path dir;
};

TEST_F(RewardRun, ALongAutoplayShowsTheGiftWheelAndTheJackpot) {
    testsupport::PhpServer service(TimeServiceRoot("now", kNoon));
    std::string out;
    ASSERT_EQ(Run({"--headless", "--no-render", "--fixed-dt", "0.0166", "--seed", "1", "--autoplay", "20",
                   "--max-seconds", "1500", "--time-service", service.url(), "--report", Path("report.json"),
                   "--data-dir", Path("data")},
                  out),
              0)
        << out;
    // The false turns exceptions off: missing or broken JSON gives a discarded value, which is no
    // object, and the next line then fails with the game's output attached.
    const json report = json::parse(e2e::ReadFile(Path("report.json")), nullptr, false);
    ASSERT_TRUE(report.is_object()) << out;
    // A run cut short by --max-seconds would stop here, rather than look like a popup that never
    // came.
    ASSERT_EQ(report["rounds"].size(), 20u);
    const auto screens = Screens(report);
    EXPECT_TRUE(Has(screens, "GiftWheelPopup")) << report.dump();
    EXPECT_TRUE(Has(screens, "JackpotPopup")) << report.dump();
}

TEST_F(RewardRun, ALaunchHoursAfterTheLastShowsTheOfflineEarningsAndPaysThem) {
    {
        testsupport::PhpServer service(TimeServiceRoot("first", kNoon));
        std::string out;
        ASSERT_EQ(Run({"--headless", "--no-render", "--fixed-dt", "0.0166", "--seed", "1", "--autoplay", "1",
                       "--max-seconds", "300", "--time-service", service.url(), "--data-dir", Path("data")},
                      out),
                  0)
            << out;
        EXPECT_EQ(Collected(out), 0u) << "nothing earned away on a first launch";
    }
    // The next launch pays the earnings into "data". The copy taken before it still stands at the
    // first launch's moment, so the scripted run can be paid for the same absence.
    fs::copy(Path("data"), Path("scripted"), fs::copy_options::recursive);
    // 5 * 3600 = 18000 s after noon, so this service answers 17:00 UTC on the same day.
    testsupport::PhpServer later(TimeServiceRoot("later", kNoon + 5 * 3600));

    // The built-in player collects them before its round: the round's screens list the popup.
    std::string out;
    ASSERT_EQ(Run({"--headless", "--no-render", "--fixed-dt", "0.0166", "--seed", "1", "--autoplay", "1",
                   "--max-seconds", "300", "--time-service", later.url(), "--report", Path("report.json"),
                   "--data-dir", Path("data")},
                  out),
              0)
        << out;
    const json report = json::parse(e2e::ReadFile(Path("report.json")), nullptr, false);
    ASSERT_TRUE(report.is_object()) << out;
    EXPECT_TRUE(Has(Screens(report), "OfflineEarningsPopup")) << report.dump();
    EXPECT_GT(Collected(out), 0u) << out;

    // A finger on Collect once the count has ended: the balance grows by exactly that amount.
    const uint64_t before = SavedCoins(Path("scripted"));
    // The finger is down for 0.1 s, and the 9 s limit leaves 1.9 s after the release for the
    // payment to reach the save.
    std::ofstream(Path("collect.json")) << R"([{"t": 7.0, "press": [540, 1390]}, {"t": 7.1, "release": [540, 1390]}])";
    // Collected takes the first match, so the previous launch's line must not be left in front of
    // this one's.
    out.clear();
    ASSERT_EQ(Run({"--headless", "--no-render", "--fixed-dt", "0.0166", "--seed", "1", "--script", Path("collect.json"),
                   "--max-seconds", "9", "--time-service", later.url(), "--data-dir", Path("scripted")},
                  out),
              0)
        << out;
    const uint64_t collected = Collected(out);
    // Without this check a run that never paid would pass the next line, as before + 0 equals
    // before.
    ASSERT_GT(collected, 0u) << out;
    EXPECT_EQ(SavedCoins(Path("scripted")), before + collected);
}

}  // namespace
