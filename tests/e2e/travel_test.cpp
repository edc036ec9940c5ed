// A long autoplay from a fresh data folder travels to the second planet; told to stay on the
// orbit prompt, it keeps the first one.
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

const std::string kBinary = PLANETEE_BINARY_DIR "/planetee";

bool HasScreen(const json& round, const std::string& name) {
    const json& screens = round["screens"];
    return std::find(screens.begin(), screens.end(), name) != screens.end();
}

class TravelRun : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("planetee-e2e-travel-" + std::to_string(GetParam()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_P(TravelRun, AutoplayTravelsToTheSecondPlanetUnlessToldToStay) {
    const bool stay = GetParam();
    const std::string report = (dir / "report.json").string();
    std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    if (stay) env.push_back("PLANETEE_AUTOPLAY=stay");
    std::string out;
    ASSERT_EQ(e2e::ChildProcess::Run({kBinary, "--headless", "--no-render", "--fixed-dt", "0.016666667", "--seed", "1",
                                      "--autoplay", "400", "--max-seconds", "6000", "--report", report, "--data-dir",
                                      (dir / "data").string()},
                                     env, out),
              0)
        << out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
    const json r = json::parse(e2e::ReadFile(report), nullptr, false);
    ASSERT_TRUE(r.is_object() && r["rounds"].is_array());
    const json& rounds = r["rounds"];
    const bool endOfRoundPanel =
        std::any_of(rounds.begin(), rounds.end(), [](const json& round) { return HasScreen(round, "EndGamePanel"); });
    // Goals advance on the end-of-round panel; without it no planet is ever completed.
    if (!endOfRoundPanel) GTEST_SKIP() << "this build has no end-of-round panel";

    size_t prompt = rounds.size();
    for (size_t i = 0; i < rounds.size(); ++i)
        if (HasScreen(rounds[i], "OrbitPanel") || HasScreen(rounds[i], "NewWorldPopup")) {
            prompt = i;
            break;
        }
    ASSERT_LT(prompt, rounds.size()) << "no travel prompt in " << rounds.size() << " rounds: " << rounds.back().dump();
    const bool later =
        std::any_of(rounds.begin() + static_cast<long>(prompt), rounds.end(), [](const json& round) { return round["world"] == 1; });
    if (stay) {
        for (const json& round : rounds) EXPECT_EQ(round["world"], 0) << round.dump();
    } else {
        EXPECT_TRUE(later) << "no round on the second planet after the prompt";
    }
}

INSTANTIATE_TEST_SUITE_P(GoOrStay, TravelRun, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Stay" : "Go"; });

}  // namespace
