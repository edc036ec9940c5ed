// Recorded sessions played back by the game binary: a monkey session with trusted time, a
// window-style session on the real clock, a recording cut short, and recordings it refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "support/PhpServer.h"

namespace fs = std::filesystem;
using e2e::ChildProcess;
using e2e::ReadFile;

namespace {

const std::string kBinary = PLANETEE_BINARY_DIR "/planetee";
const std::vector<std::string> kQuiet = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};

class ReplayRun : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("planetee-e2e-" + std::string(info->test_suite_name()) + "_" + info->name() +
                                           "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    int Planetee(std::vector<std::string> args, std::string& output) {
        args.insert(args.begin(), kBinary);
        return ChildProcess::Run(args, kQuiet, output);
    }

    // Two seconds from a fresh folder ("live"), recorded into session.rec; returns the exit code.
    int RecordShortSession(std::string& output) {
        return Planetee({"--headless", "--no-render", "--fixed-dt", "0.05", "--max-seconds", "2", "--data-dir",
                         Path("live"), "--record", Path("session.rec")},
                        output);
    }

    // Replays `recording` headless into a data folder of its own; returns the exit code.
    int Replay(const std::string& recording, const std::string& name, std::string& output,
               std::vector<std::string> extra = {"--no-render"}) {
        std::vector<std::string> args = {"--headless", "--replay", recording,           "--data-dir",
                                         Path(name),   "--report", Path(name + ".json")};
        args.insert(args.end(), extra.begin(), extra.end());
        return Planetee(args, output);
    }

    // The same report, byte for byte, and the same save and settings at the end.
    void ExpectSameEnd(const std::string& a, const std::string& b) {
        EXPECT_EQ(ReadFile(Path(a + ".json")), ReadFile(Path(b + ".json")));
        for (const char* file : {"product.sav", "prefs.json"}) {
            EXPECT_TRUE(fs::exists(Path(a + "/" + file))) << file;
            EXPECT_EQ(ReadFile(Path(a + "/" + file)), ReadFile(Path(b + "/" + file))) << file;
        }
    }

    fs::path dir;
};

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string LastLine(const std::string& text) {
    const std::vector<std::string> lines = Lines(text);
    return lines.empty() ? std::string() : lines.back();
}

// `text` with its first `from` replaced by `to` (which must be there).
std::string Changed(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Consent once the boot splash has gone, then one tap at the tee: a drive of one round.
const char* kDriveScript = R"([
  {"t": 1.5, "press": [540, 1370]}, {"t": 1.55, "release": [540, 1370]},
  {"t": 3.8, "press": [540, 760]}, {"t": 3.85, "release": [540, 760]}
])";

}  // namespace

// A monkey session of a few rounds, started from a folder that already holds a save and asking a
// time service, replays without the service to the same report and save; so does the same
// recording cut inside a line, up to its last whole frame.
TEST_F(ReplayRun, MonkeySessionReplaysToTheSameReportAndSave) {
    std::string out;
    const std::vector<std::string> common = {"--headless",  "--no-render", "--fixed-dt",
                                             "0.016666667", "--data-dir",  Path("live")};
    {
        testsupport::PhpServer service(PLANETEE_SOURCE_DIR "/server");
        std::vector<std::string> first = common;
        first.insert(first.end(), {"--seed", "2", "--autoplay", "1", "--time-service", service.url()});
        ASSERT_EQ(Planetee(first, out), 0) << out;
        std::vector<std::string> recorded = common;
        recorded.insert(recorded.end(), {"--seed", "3", "--autoplay", "3", "--monkey", "--time-service", service.url(),
                                         "--report", Path("live.json"), "--record", Path("session.rec")});
        ASSERT_EQ(Planetee(recorded, out), 0) << out;
    }
    const std::string recording = ReadFile(Path("session.rec"));
    EXPECT_EQ(Count(ReadFile(Path("live.json")), "\"score\""), 3u);
    // The start state holds the first run's save; the service's answers are in the frames.
    EXPECT_NE(recording.find("\"product.sav\":\""), std::string::npos);
    EXPECT_NE(recording.find("\"http\":[[0,200,\""), std::string::npos);
    EXPECT_NE(recording.find("{\"end\":\"quit\""), std::string::npos);

    // A stale save in the replay's folder is replaced by the recorded one when that is asked for.
    fs::create_directories(Path("replayed"));
    WriteFile(Path("replayed/product.sav"), "stale");
    ASSERT_EQ(Replay(Path("session.rec"), "replayed", out, {"--no-render", "--replay-into-existing"}), 0) << out;
    EXPECT_EQ(out.find("diverged"), std::string::npos) << out;
    EXPECT_NE(LastLine(out).find("recorded frames replayed, as recorded, to the same end state"), std::string::npos)
        << out;
    ExpectSameEnd("live", "replayed");

    // Cut in the middle of a frame line about two thirds in: it replays up to the last whole
    // frame, and ends as a replay of the whole recording stopped at that frame does.
    size_t cut = recording.find("\n{\"f\":", recording.size() * 2 / 3);
    ASSERT_NE(cut, std::string::npos);
    cut += 4;
    // One line per frame after the header.
    const long frame = static_cast<long>(Count(recording.substr(0, cut), "\n")) - 1;
    WriteFile(Path("cut.rec"), recording.substr(0, cut));
    ASSERT_EQ(Replay(Path("cut.rec"), "cut", out), 0) << out;
    EXPECT_NE(out.find("replay: the recording ends at frame " + std::to_string(frame) + " (cut short)"),
              std::string::npos)
        << out;
    EXPECT_NE(LastLine(out).find("as recorded up to the cut at frame " + std::to_string(frame) +
                                 "; the end cannot be checked"),
              std::string::npos)
        << out;
    ASSERT_EQ(Replay(Path("session.rec"), "until", out, {"--no-render", "--replay-until", std::to_string(frame)}), 0)
        << out;
    EXPECT_NE(out.find("replay: stopped at frame " + std::to_string(frame)), std::string::npos) << out;
    EXPECT_NE(LastLine(out).find("(--replay-until); the end is not checked"), std::string::npos) << out;
    EXPECT_EQ(out.find("diverged"), std::string::npos) << out;
    ExpectSameEnd("cut", "until");
}

// A session in a window on the real clock (varying frame times), with trusted time, replays
// headless, drawn and not, to the same report and save.
TEST_F(ReplayRun, WindowSessionOnTheRealClockReplaysHeadless) {
    std::string out;
    {
        testsupport::PhpServer service(PLANETEE_SOURCE_DIR "/server");
        WriteFile(Path("script.json"), R"([{"t": 0.2, "press": [540, 960]}, {"t": 0.3, "release": [540, 960]}])");
        ASSERT_EQ(Planetee({"--window", "180x320", "--seed", "4", "--autoplay", "1", "--script", Path("script.json"),
                            "--time-service", service.url(), "--data-dir", Path("live"), "--report", Path("live.json"),
                            "--record", Path("session.rec")},
                           out),
                  0)
            << out;
    }
    const std::string recording = ReadFile(Path("session.rec"));
    std::set<std::string> steps;
    for (const std::string& line : Lines(recording))
        if (const size_t at = line.find("\"dt\":"); at != std::string::npos)
            steps.insert(line.substr(at, line.find_first_of(",}", at) - at));
    EXPECT_GT(steps.size(), 10u) << "the window's frames should vary";
    // The press and its release share a frame when the machine is slow to draw the first ones.
    EXPECT_NE(recording.find("\"in\":[[\"down\",540.0,960.0,0]"), std::string::npos);
    EXPECT_NE(recording.find("\"http\":[[0,200,\""), std::string::npos);
    EXPECT_EQ(Count(ReadFile(Path("live.json")), "\"score\""), 1u);

    ASSERT_EQ(Replay(Path("session.rec"), "undrawn", out), 0) << out;
    EXPECT_EQ(out.find("diverged"), std::string::npos) << out;
    ExpectSameEnd("live", "undrawn");
    ASSERT_EQ(Replay(Path("session.rec"), "drawn", out, {"--replay-speed", "0"}), 0) << out;
    EXPECT_EQ(out.find("diverged"), std::string::npos) << out;
    ExpectSameEnd("live", "drawn");
}

// A recording from another build, with other game data, or damaged is refused with one line
// that says why, before anything runs.
TEST_F(ReplayRun, ForeignAndDamagedRecordingsAreRefusedWithOneLine) {
    std::string out;
    ASSERT_EQ(RecordShortSession(out), 0) << out;
    const std::string good = ReadFile(Path("session.rec"));
    auto replace = [&](const std::string& key, const std::string& value) {
        std::string text = good;
        const size_t at = text.find("\"" + key + "\":\"") + key.size() + 4;
        text.replace(at, text.find('"', at) - at, value);
        return text;
    };
    std::string gap = good;
    gap.replace(gap.find("{\"f\":5}"), 7, "{\"f\":6}");
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"build", replace("build", "0123abcd"), "it was recorded by another build (0123abcd; this is "},
        {"data", replace("data", "feed"), "it was recorded with other game data (feed; this has "},
        {"gap", gap, "is damaged (line 6: frame 6 follows frame 4)"},
        {"garbage", "PK\x03\x04 not a recording\n", "is damaged (line 1: not a recording of this game)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Path(std::string(c.name) + ".rec"), c.text);
        EXPECT_EQ(Replay(Path(std::string(c.name) + ".rec"), c.name, out), 2) << out;
        const std::vector<std::string> lines = Lines(out);
        ASSERT_EQ(lines.size(), 1u) << out;
        EXPECT_EQ(lines[0].rfind("planetee: cannot replay '" + Path(std::string(c.name) + ".rec") + "': ", 0), 0u)
            << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        EXPECT_FALSE(fs::exists(Path(c.name))) << "nothing is restored from a refused recording";
    }
}

// A recording with one value changed (a press, a time step, the time service's answer, a video's
// outcome) plays another session: the replay names what ends otherwise and exits 3.
TEST_F(ReplayRun, AChangedRecordingIsCaughtWithWhatDiffers) {
    std::string out;
    WriteFile(Path("drive.json"), kDriveScript);
    ASSERT_EQ(Planetee({"--headless", "--no-render", "--fixed-dt", "0.0166", "--seed", "7", "--script",
                        Path("drive.json"), "--max-seconds", "30", "--data-dir", Path("drive"), "--report",
                        Path("drive.json.report"), "--record", Path("drive.rec")},
                       out),
              0)
        << out;
    // The first monkey seed whose session watches a video to its end (which seed does depends on
    // the tuning and the physics).
    std::string monkey;
    for (int seed = 3; seed < 12 && monkey.find("[\"rewarded-video\",\"watched\"]") == std::string::npos; ++seed) {
        testsupport::PhpServer service(PLANETEE_SOURCE_DIR "/server");
        fs::remove_all(Path("monkey"));
        fs::remove(Path("monkey.rec"));
        fs::remove(Path("monkey.json"));
        ASSERT_EQ(Planetee({"--headless", "--no-render", "--fixed-dt", "0.016666667", "--seed", std::to_string(seed),
                            "--autoplay", "3", "--monkey", "--time-service", service.url(), "--data-dir",
                            Path("monkey"), "--report", Path("monkey.json"), "--record", Path("monkey.rec")},
                           out),
                  0)
            << out;
        monkey = ReadFile(Path("monkey.rec"));
    }
    const std::string drive = ReadFile(Path("drive.rec"));
    const size_t answer = monkey.find("\"http\":[[0,200,\"") + 16;
    ASSERT_GT(answer, 16u) << "the monkey session should take the service's time";
    const std::string trustedTime = monkey.substr(answer, monkey.find('"', answer) - answer);
    struct Case {
        const char* name;
        std::string text;
        const char* differs;
    };
    const Case cases[] = {
        // The consent button pressed elsewhere: no consent, so the tap at the tee drives nothing.
        {"press", Changed(drive, "[\"down\",540.0,1370.0,0]", "[\"down\",110.0,1370.0,0]"),
         "the report differs from round 1 (0 rounds; the recording has 1)"},
        // A tenth of a second in one frame just before the tap at the tee (frame 229): the swing's
        // gauge is elsewhere when the tap lands.
        {"step",
         Changed(Changed(drive, "{\"f\":220}", "{\"f\":220,\"dt\":0.1}"), "{\"f\":221}", "{\"f\":221,\"dt\":0.0166}"),
         "the report differs from round 1 ("},
        // A day later by the service's clock: the save holds another first launch.
        {"time",
         Changed(monkey, "\"" + trustedTime + "\"", "\"" + std::to_string(std::stoll(trustedTime) + 86400) + "\""),
         "product.sav differs"},
        {"video", Changed(monkey, "[\"rewarded-video\",\"watched\"]", "[\"rewarded-video\",\"skipped\"]"),
         "the report differs from round "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Path(std::string(c.name) + ".rec"), c.text);
        EXPECT_EQ(Replay(Path(std::string(c.name) + ".rec"), c.name, out), 3) << out;
        const std::string last = LastLine(out);
        EXPECT_NE(last.find("diverged"), std::string::npos) << out;
        EXPECT_NE(last.find(c.differs), std::string::npos) << last;
    }
    // Unchanged, both replay to the same end.
    for (const char* name : {"drive", "monkey"}) {
        EXPECT_EQ(Replay(Path(std::string(name) + ".rec"), std::string(name) + "-again", out), 0) << out;
        EXPECT_NE(LastLine(out).find("as recorded, to the same end state"), std::string::npos) << out;
    }
}

// Nothing is overwritten without being asked: a save in the replay's folder, the recording as an
// output, an existing recording. Each refusal is one line saying what to do, and leaves the files
// as they were; asked for, the replacement is made.
TEST_F(ReplayRun, NothingIsOverwrittenWithoutBeingAsked) {
    std::string out;
    ASSERT_EQ(RecordShortSession(out), 0) << out;
    const std::string recording = ReadFile(Path("session.rec"));
    fs::create_directories(Path("player"));
    WriteFile(Path("player/product.sav"), "the player's own progress");
    const std::string rec = Path("session.rec");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string reason;
    };
    const Case cases[] = {
        {"save",
         {"--replay", rec, "--data-dir", Path("player")},
         "holds a save (product.sav), which the replay would replace; give an empty folder, or --replay-into-existing"},
        {"report", {"--replay", rec, "--report", rec}, "--report '" + rec + "' names the recording itself"},
        {"stats", {"--replay", rec, "--stats", Path("./session.rec")}, "names the recording itself"},
        {"record-report", {"--record", Path("new.rec"), "--report", Path("new.rec")}, "names the recording itself"},
        {"record",
         {"--record", rec, "--max-seconds", "1"},
         "the file already exists; give another name, or --record-replace to replace it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--headless", "--no-render"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(Planetee(args, out), 2) << out;
        ASSERT_EQ(Lines(out).size(), 1u) << out;
        EXPECT_NE(out.find(c.reason), std::string::npos) << out;
        EXPECT_EQ(ReadFile(rec), recording);
        EXPECT_EQ(ReadFile(Path("player/product.sav")), "the player's own progress");
        EXPECT_FALSE(fs::exists(Path("new.rec")));
    }
    EXPECT_EQ(
        Planetee({"--headless", "--no-render", "--replay", rec, "--data-dir", Path("player"), "--replay-into-existing"},
                 out),
        0)
        << out;
    EXPECT_NE(ReadFile(Path("player/product.sav")), "the player's own progress");
    EXPECT_EQ(Planetee({"--headless", "--no-render", "--fixed-dt", "0.05", "--max-seconds", "1", "--data-dir",
                        Path("again"), "--record", rec, "--record-replace"},
                       out),
              0)
        << out;
    EXPECT_NE(ReadFile(rec), recording);
}

// What cannot be replayed is refused with one line saying why in plain words, before anything
// runs: a missing file, a folder, a pipe (which would wait for a writer for ever), a frame past the
// end, a data folder that is a file.
TEST_F(ReplayRun, WhatCannotBeReplayedIsRefusedSayingWhy) {
    std::string out;
    ASSERT_EQ(RecordShortSession(out), 0) << out;
    ASSERT_EQ(::mkfifo(Path("pipe.rec").c_str(), 0600), 0);
    fs::create_directories(Path("folder.rec"));
    WriteFile(Path("file"), "");
    const std::string rec = Path("session.rec");
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {"missing", {"--replay", Path("none.rec")}, "cannot replay '" + Path("none.rec") + "': there is no such file"},
        {"folder",
         {"--replay", Path("folder.rec")},
         "cannot replay '" + Path("folder.rec") + "': it is a folder, not a file"},
        {"pipe", {"--replay", Path("pipe.rec")}, "cannot replay '" + Path("pipe.rec") + "': it is a pipe, not a file"},
        {"until",
         {"--replay", rec, "--replay-until", "100000"},
         "cannot replay '" + rec + "': --replay-until 100000 is past its last frame (40); give a frame up to that"},
        {"data-dir",
         {"--replay", rec, "--data-dir", Path("file")},
         "the data folder '" + Path("file") + "' is a file, not a folder; give a folder with --data-dir"},
        {"data-dir-run",
         {"--max-seconds", "1", "--data-dir", Path("file")},
         "the data folder '" + Path("file") + "' is a file, not a folder; give a folder with --data-dir"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--headless", "--no-render"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(Planetee(args, out), 2) << out;
        ASSERT_EQ(Lines(out).size(), 1u) << out;
        EXPECT_EQ(Lines(out)[0], "planetee: " + c.line) << out;
    }
}

// Endings the player chose or the file has (a cut right after the header, a cut while a rewarded
// video is open) say so in the last line, with no divergence warning and exit status 0; a replay
// without a data folder leaves none behind.
TEST_F(ReplayRun, ExpectedEndingsSaySoInTheLastLine) {
    std::string out;
    ASSERT_EQ(Planetee({"--headless", "--no-render", "--fixed-dt", "0.016666667", "--seed", "2", "--autoplay", "3",
                        "--monkey", "--data-dir", Path("live"), "--record", Path("session.rec")},
                       out),
              0)
        << out;
    const std::string recording = ReadFile(Path("session.rec"));
    const size_t video = recording.find("[\"rewarded-video\",");
    ASSERT_NE(video, std::string::npos) << "the session should watch a video";
    // The video opens some frames before its outcome is taken; cut a few frames before that.
    size_t cut = recording.rfind("\n{\"f\":", video);
    for (int i = 0; i < 3; ++i) cut = recording.rfind("\n{\"f\":", cut - 1);
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"header", recording.substr(0, recording.find('\n') + 1)},
        {"video", recording.substr(0, cut + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Path(std::string(c.name) + ".rec"), c.text);
        fs::create_directories(Path("tmp"));
        EXPECT_EQ(
            ChildProcess::Run({kBinary, "--headless", "--no-render", "--replay", Path(std::string(c.name) + ".rec")},
                              {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "TMPDIR=" + Path("tmp")}, out),
            0)
            << out;
        EXPECT_EQ(out.find("diverged"), std::string::npos) << out;
        EXPECT_NE(LastLine(out).find("the end cannot be checked (the recording was cut short)"), std::string::npos)
            << out;
        EXPECT_TRUE(fs::is_empty(Path("tmp"))) << "the temporary data folder is removed";
    }
}

// A pace the replay cannot keep is reported, not passed over.
TEST_F(ReplayRun, APaceThatCannotBeKeptIsReported) {
    std::string out;
    ASSERT_EQ(Planetee({"--headless", "--no-render", "--fixed-dt", "0.05", "--max-seconds", "20", "--data-dir",
                        Path("live"), "--record", Path("session.rec")},
                       out),
              0)
        << out;
    ASSERT_EQ(Replay(Path("session.rec"), "drawn", out, {"--replay-speed", "1000"}), 0) << out;
    EXPECT_NE(out.find("times the recorded pace, not the 1000 asked"), std::string::npos) << out;
    EXPECT_NE(LastLine(out).find("as recorded"), std::string::npos) << out;
}

// A session recorded under a French locale shows its numbers the French way (the upgrade prices,
// "1,00K") when it is replayed under another locale: the same picture, byte for byte.
TEST_F(ReplayRun, TheRecordedLocaleIsTheReplaysLocale) {
    std::string out;
    // Consent, then the main screen with its prices.
    WriteFile(Path("consent.json"), R"([{"t": 1.5, "press": [540, 1370]}, {"t": 1.55, "release": [540, 1370]}])");
    ASSERT_EQ(ChildProcess::Run({kBinary, "--headless", "--fixed-dt", "0.0166", "--seed", "5", "--script",
                                 Path("consent.json"), "--max-seconds", "4.2", "--data-dir", Path("live"), "--record",
                                 Path("fr.rec"), "--screenshot-at", "4:" + Path("live.png")},
                                {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "LC_ALL=fr_FR.UTF-8"}, out),
              0)
        << out;
    EXPECT_NE(out.find("culture: fr_"), std::string::npos) << out;
    EXPECT_NE(ReadFile(Path("fr.rec")).find("\"locale\":\"fr_FR\""), std::string::npos);
    ASSERT_EQ(ChildProcess::Run({kBinary, "--headless", "--replay", Path("fr.rec"), "--data-dir", Path("replayed"),
                                 "--screenshot-at", "4:" + Path("replayed.png")},
                                {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "LC_ALL=en_US.UTF-8"}, out),
              0)
        << out;
    EXPECT_NE(out.find("culture: fr_"), std::string::npos) << out;
    const std::string picture = ReadFile(Path("live.png"));
    ASSERT_FALSE(picture.empty());
    EXPECT_TRUE(picture == ReadFile(Path("replayed.png"))) << "the replay's screenshot differs";
}
