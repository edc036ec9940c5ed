// A long autoplay from a fresh data folder: every round ends on the end-of-round panel, which
// pays the round's coins.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(EndOfRound, EveryAutoplayedRoundShowsThePanelAndItsCoinsArePaid) {
    const fs::path dir = fs::temp_directory_path() / ("planetee-e2e-end-of-round-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string report = (dir / "report.json").string();
    std::string out;
    const int code = e2e::ChildProcess::Run(
        {PLANETEE_BINARY_DIR "/planetee", "--headless", "--no-render", "--autoplay", "20", "--fixed-dt", "0.0166",
         "--seed", "3", "--max-seconds", "900", "--report", report, "--data-dir", (dir / "data").string()},
        {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, out);
    ASSERT_EQ(code, 0) << out;
    const json r = json::parse(e2e::ReadFile(report), nullptr, false);
    ASSERT_TRUE(r.is_object() && r.contains("rounds")) << out;
    const json& rounds = r["rounds"];
    ASSERT_EQ(rounds.size(), 20u);
    long long previous = 0;
    int rises = 0;
    for (const json& round : rounds) {
        SCOPED_TRACE(round.dump());
        const std::vector<std::string> screens = round["screens"].get<std::vector<std::string>>();
        EXPECT_NE(std::find(screens.begin(), screens.end(), "EndGamePanel"), screens.end());
        const long long coins = round["coins"].get<long long>();
        if (coins > previous) ++rises;
        previous = coins;
    }
    // A fresh save starts without coins: the first round's balance is what the panel paid
    // (its coins, or three times them with the video); later ones also pay for upgrades.
    EXPECT_GE(rounds[0]["coins"].get<long long>(), rounds[0]["lastEarnedCoins"].get<long long>());
    EXPECT_GT(rises, 1) << "the balance grows with the rounds' coins";
    fs::remove_all(dir);
}

}  // namespace
