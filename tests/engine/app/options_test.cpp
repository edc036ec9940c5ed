/*
 * Turns command lines and JSON input scripts into values and checks the result, or checks that bad
 * ones are refused with an error text. The option tests send their arguments through ParseArgs to
 * AppOptions::Parse, while the folder test hands both base directories to UserDataFolder directly,
 * so no environment variable has to be set. The script tests fill an InputScript with Parse, then
 * draw its events with TakeDue at rising times.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/AppOptions.h"

using engine::AppOptions;

namespace {
// Puts a program name in slot 0, as main would get it, so the cases list only options. The list is
// taken by value to leave the caller's unchanged. No null pointer follows the last argument, so
// Parse has to go by the count.
bool ParseArgs(std::vector<const char*> args, AppOptions& out, std::string& error) {
    args.insert(args.begin(), "planetee");
    return AppOptions::Parse(static_cast<int>(args.size()), args.data(), out, error);
}
}  // namespace

TEST(AppOptionsTest, ParsesTheAutomationOptions) {
    AppOptions o;
    std::string err;
    ASSERT_TRUE(ParseArgs({"--headless",      "--no-render",  "--seed",          "42",
                           "--fixed-dt",      "0.0166",       "--autoplay",      "3",
                           "--screenshot-at", "1.5:a.png",    "--screenshot-at", "3:dir/b.png",
                           "--max-seconds",   "60",           "--data-dir",      "D",
                           "--report",        "r.json",       "--time-service",  "http://127.0.0.1:1",
                           "--panel",         "EndGamePanel", "--monkey"},
                          o, err))
        << err;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.noRender);
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_DOUBLE_EQ(*o.fixedDt, 0.0166);
    EXPECT_EQ(o.autoplayRounds, 3);
    EXPECT_TRUE(o.monkey);
    ASSERT_EQ(o.screenshots.size(), 2u);
    // "3:dir/b.png" is split at the colon into 3.0 and "dir/b.png". A repeated option adds an
    // entry in command-line order and does not replace the first.
    EXPECT_DOUBLE_EQ(o.screenshots[1].time, 3.0);
    EXPECT_EQ(o.screenshots[1].path, "dir/b.png");
    EXPECT_EQ(o.dataDir, "D");
    EXPECT_EQ(o.panel, "EndGamePanel");
}

TEST(AppOptionsTest, ParsesRecordAndReplay) {
    AppOptions o;
    std::string err;
    ASSERT_TRUE(ParseArgs({"--record", "s.rec", "--autoplay", "2", "--monkey", "--record-replace"}, o, err)) << err;
    EXPECT_EQ(o.recordPath, "s.rec");
    EXPECT_TRUE(o.recordReplace);
    EXPECT_FALSE(o.dataDirGiven);
    AppOptions r;
    ASSERT_TRUE(ParseArgs({"--replay", "s.rec", "--replay-speed", "0.5", "--replay-until", "120", "--data-dir", "D",
                           "--report", "x.json", "--headless", "--replay-into-existing"},
                          r, err))
        << err;
    EXPECT_EQ(r.replayPath, "s.rec");
    EXPECT_DOUBLE_EQ(*r.replaySpeed, 0.5);
    EXPECT_EQ(r.replayUntil, 120);
    EXPECT_TRUE(r.dataDirGiven);
    EXPECT_TRUE(r.replayIntoExisting);
}

TEST(AppOptionsTest, DefaultDataFolderFollowsTheBaseDirectories) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* folder;
    };
    // An absolute first base wins, then the home folder, then a relative "data". Null and empty
    // count the same for either base.
    const Case cases[] = {
        {"/x/data", "/home/p", "/x/data/planetee"},
        {nullptr, "/home/p", "/home/p/.local/share/planetee"},
        {"", "/home/p", "/home/p/.local/share/planetee"},
        {"relative", "/home/p", "/home/p/.local/share/planetee"},  // relative bases are ignored
        {nullptr, nullptr, "data"},
        {nullptr, "", "data"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppOptions::UserDataFolder(c.xdg, c.home), c.folder)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

TEST(AppOptionsTest, RejectsMalformedCommandLines) {
    // 4294967296 is 2^32, one more than an unsigned 32-bit seed holds; "1:" has a time but no
    // path. Some lines have good values but lack a partner option, such as --replay-speed without
    // --replay, or clash with --replay, whose recording already holds the seed and the autoplay
    // rounds.
    const std::vector<std::vector<const char*>> bad = {
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--fixed-dt", "0"},
        {"--fixed-dt", "nan"},
        {"--screenshot-at", "x"},
        {"--screenshot-at", "1:"},
        {"--max-seconds"},
        {"--no-render"},
        {"--window", "10x10"},
        {"--bogus"},
        {"--autoplay", "2x"},
        {"--panel"},
        {"--monkey"},
        {"--replay-speed", "2"},
        {"--replay-until", "0"},
        {"--replay", "r", "--seed", "1"},
        {"--replay", "r", "--autoplay", "2"},
        {"--replay", "r", "--record", "s"},
        {"--replay", "r", "--replay-speed", "-1"},
        {"--record-replace"},
        {"--replay-into-existing", "--data-dir", "D"},
        {"--replay", "r", "--replay-into-existing"},  // only into a folder named on purpose
    };
    for (const auto& args : bad) {
        AppOptions o;
        std::string err;
        EXPECT_FALSE(ParseArgs(args, o, err)) << args[0];
        EXPECT_FALSE(err.empty());
    }
}

#include "engine/app/InputScript.h"

TEST(InputScriptTest, ParsesTimedEventsAndHandsThemOutOnce) {
    engine::InputScript s;
    std::string err;
    ASSERT_TRUE(s.Parse(R"([{"t": 1.5, "press": [540, 1300]}, {"t": 1.6, "drag": [560, 1200]},
                           {"t": 1.7, "release": [560, 1200]}])",
                        err))
        << err;
    EXPECT_TRUE(s.TakeDue(1.0).empty());
    // 1.65 falls between the drag at 1.6 and the release at 1.7, so two events come out and one
    // stays for the later call.
    auto due = s.TakeDue(1.65);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[1].phase, engine::PointerPhase::Move);
    EXPECT_FLOAT_EQ(due[1].point.y, 1200.f);
    EXPECT_EQ(s.TakeDue(5.0).size(), 1u);
    EXPECT_TRUE(s.finished());
}

TEST(InputScriptTest, BackEventsTakeTheirPlaceInTime) {
    engine::InputScript s;
    std::string err;
    ASSERT_TRUE(
        s.Parse(R"([{"t": 0.5, "press": [10, 20]}, {"t": 1, "back": true}, {"t": 1, "release": [10, 20]}])", err))
        << err;
    // An event is due at exactly its own time, and events with equal times keep the order of the
    // script.
    const auto due = s.TakeDue(1.0);
    ASSERT_EQ(due.size(), 3u);
    EXPECT_FALSE(due[0].back);
    EXPECT_TRUE(due[1].back);
    EXPECT_EQ(due[2].phase, engine::PointerPhase::Up);
}

TEST(InputScriptTest, RejectsBadScriptsWithTheEventNamed) {
    // Times may repeat but not go back, and an event needs exactly one action. 1e39 is above the
    // largest float, about 3.4e38; -99999 fits a float and is still refused, so the accepted range
    // is narrower.
    const std::vector<std::string> bad = {
        "{}", "[{\"press\": [1, 2]}]", "[{\"t\": 2, \"press\": [1, 2]}, {\"t\": 1, \"release\": [1, 2]}]",
        "[{\"t\": 1, \"press\": [1]}]", "[{\"t\": 1, \"press\": [1, 2], \"drag\": [1, 2]}]", "[{\"t\": 1}]", "not json",
        // Found by fuzzing: a coordinate beyond float range became an infinite touch point.
        "[{\"t\": 1, \"press\": [1e39, 2]}]", "[{\"t\": 1, \"drag\": [1, -99999]}]", "[{\"t\": 1, \"back\": false}]",
        "[{\"t\": 1, \"back\": 1}]", "[{\"t\": 1, \"back\": true, \"press\": [1, 2]}]"};
    for (const auto& text : bad) {
        engine::InputScript s;
        std::string err;
        EXPECT_FALSE(s.Parse(text, err)) << text;
        EXPECT_FALSE(err.empty());
    }
}
