// A new player's first session: from a fresh data folder, with trusted time (so the first-launch
// gift is paid), the built-in player buys upgrades and holes out past the first planet's first goal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "ChildProcess.h"
#include "support/PhpServer.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The game runs headless as a child process, and the test judges it only by its exit code and the
// JSON report it leaves. The service must exist before the run because its address goes on the
// command line.
TEST(FirstGoal, AFreshFolderReachesTheFirstGoalByPlaying) {
    const fs::path dir = fs::temp_directory_path() / ("planetee-e2e-first-goal-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    testsupport::PhpServer service(PLANETEE_SOURCE_DIR "/server");
    const std::string report = (dir / "report.json").string();
    std::string out;
    ASSERT_EQ(e2e::ChildProcess::Run({PLANETEE_BINARY_DIR "/planetee", "--headless", "--no-render", "--fixed-dt",
                                      "0.016666667", "--seed", "3", "--autoplay", "30", "--max-seconds", "3000",
                                      "--time-service", service.url(), "--report", report, "--data-dir",
                                      (dir / "data").string()},
                                     {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, out),
              0)
        << out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
    // With exceptions off, a missing or malformed report parses to a discarded value that fails
    // the next assertion and prints the game's output.
    const json r = json::parse(e2e::ReadFile(report), nullptr, false);
    ASSERT_TRUE(r.is_object() && r["rounds"].is_array()) << out;
    int reachedAt = -1;
    int strength = 0;
    // Finding the goal ends the loop only after that round's strength is read, so strength belongs
    // to the last round examined. A goal first seen at index 4 gives reachedAt 5; -1 means none
    // was found.
    for (size_t i = 0; i < r["rounds"].size() && reachedAt < 0; ++i) {
        const json& round = r["rounds"][i];
        if (round["world"] == 0 && round["goal"].get<int>() >= 1) reachedAt = static_cast<int>(i) + 1;
        strength = round["levels"][0].get<int>();
    }
    EXPECT_GT(reachedAt, 0) << "no goal reached in " << r["rounds"].size() << " rounds: " << r.dump();
    EXPECT_GT(strength, 0) << "no upgrade bought";
    fs::remove_all(dir);
}

}  // namespace
