// The built-in player on a first planet whose goals are all reached: its perfect drive goes into
// orbit, and on the prompt it travels to the second planet, or, told to stay, keeps the first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "GameDatas.h"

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

TEST_P(TravelRun, OrbitPromptTakesTheAutoplayToTheSecondPlanetUnlessToldToStay) {
    const bool stay = GetParam();
    const std::string data = (dir / "data").string();
    const std::string report = (dir / "report.json").string();
    std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    if (stay) env.push_back("PLANETEE_AUTOPLAY=stay");
    auto run = [&](const std::string& rounds, std::string& out) {
        return e2e::ChildProcess::Run({kBinary, "--headless", "--no-render", "--fixed-dt", "0.016666667", "--seed", "1",
                                       "--autoplay", rounds, "--max-seconds", "1500", "--report", report, "--data-dir", data},
                                      env, out);
    };
    // A first session makes the save; then every goal of the first planet is reached.
    std::string out;
    ASSERT_EQ(run("1", out), 0) << out;
    const std::string save = data + "/product.sav";
    const std::string bytes = e2e::ReadFile(save);
    std::string error;
    auto saved = Game::GameDatas::SavedDatas::Deserialize(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), &error);
    ASSERT_TRUE(saved) << error;
    saved->worldDatas[0].currentGoal = 4;  // 350, 800, 1400 and 2200 ft
    const std::vector<uint8_t> written = saved->Serialize();
    std::ofstream(save, std::ios::binary).write(reinterpret_cast<const char*>(written.data()), static_cast<long>(written.size()));

    ASSERT_EQ(run("40", out), 0) << out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
    const json r = json::parse(e2e::ReadFile(report), nullptr, false);
    ASSERT_TRUE(r.is_object() && r["rounds"].is_array());
    const json& rounds = r["rounds"];
    size_t prompt = rounds.size();
    for (size_t i = 0; i < rounds.size() && prompt == rounds.size(); ++i)
        if (HasScreen(rounds[i], "OrbitPanel")) prompt = i;
    ASSERT_LT(prompt, rounds.size()) << "no orbit prompt in " << rounds.size() << " rounds";
    // The orbit itself ends no round: the prompt is listed with the first round played after it.
    // Going on, the second planet's goals may be reached within the run too: never back to the first.
    for (size_t i = 0; i < rounds.size(); ++i) {
        if (stay || i < prompt)
            EXPECT_EQ(rounds[i]["world"], 0) << i << ": " << rounds[i].dump();
        else
            EXPECT_GE(rounds[i]["world"], 1) << i << ": " << rounds[i].dump();
    }
}

INSTANTIATE_TEST_SUITE_P(GoOrStay, TravelRun, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Stay" : "Go"; });

}  // namespace
