// End-to-end runs of the game binary: start and quit, bad authored data, a scripted drive and its
// report, the boot against a local time service, a long autoplay session, a monkey session, and
// restarts after a kill.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "GameDatas.h"

namespace fs = std::filesystem;
using e2e::ChildProcess;
using e2e::ReadFile;
using nlohmann::json;

namespace {

const std::string kBinary = PLANETEE_BINARY_DIR "/planetee";
// SDL's dummy drivers let the game run on a machine with no display or sound device.
const std::vector<std::string> kQuiet = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};

// A scratch folder per test, so tests can run in parallel.
class PlaneteeRun : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterized tests have names such as Files/BadAuthoredData. A slash left in would nest
        // the folder, and TearDown would remove the innermost one and leave its parents behind.
        for (char& c : name)
            if (c == '/') c = '_';
        dir = fs::temp_directory_path() / ("planetee-e2e-" + name + "-" + std::to_string(::getpid()));
        // A crashed earlier run with the same process id may have left files here, and the tests
        // count on starting from nothing.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // Runs the binary with `args` (a data folder of its own unless given) and returns its exit code.
    int Planetee(std::vector<std::string> args, std::string& output, std::vector<std::string> env = {}) {
        args.insert(args.begin(), kBinary);
        // The quiet entries go last. ChildProcess sets the variables in order, so these win over a
        // driver named by the caller.
        env.insert(env.end(), kQuiet.begin(), kQuiet.end());
        return ChildProcess::Run(args, env, output);
    }

    fs::path dir;
};

// A line counts once however often the tag appears in it, and the tag may stand anywhere in the
// line.
std::vector<std::string> ErrorLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.find("[error]") != std::string::npos) lines.push_back(line);
    return lines;
}

json ReadReport(const std::string& path) {
    const std::string text = ReadFile(path);
    // With exceptions off, missing, empty or broken text gives a discarded value. Its is_object()
    // is false, so callers can assert on it and print what they read.
    return json::parse(text, nullptr, false);
}

// `php -S` on a free loopback port serving the project's time-stamp service.
class TimeService {
public:
    // The port must be chosen before the command line is built. When the object goes out of scope,
    // the destructor of m_php stops the server.
    TimeService(const std::string& logPath) {
        m_port = FreePort();
        m_php.Start({"php", "-S", "127.0.0.1:" + std::to_string(m_port), "-t", PLANETEE_SOURCE_DIR "/server"}, {},
                    logPath);
        // Waits for the server to listen, at most 100 times 50 ms, about 5 seconds. Running out of
        // tries is not reported here, so a test has to check Accepting() itself.
        for (int i = 0; i < 100 && !Accepting(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    // Each call makes a real connection and drops it at once, sending no request, so these probes
    // do not ask for the time stamp.
    bool Accepting() const {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = Loopback(m_port);
        const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(s);
        return ok;
    }

private:
    static sockaddr_in Loopback(int port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        // Port and address go into the structure in network byte order; FreePort turns the port
        // back with ntohs.
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }
    // Binding to port 0 makes the system pick an unused port, and getsockname tells which one. The
    // socket is closed again so that php can bind the same number.
    static int FreePort() {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = Loopback(0);
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(s);
        return ntohs(a.sin_port);
    }
    int m_port = 0;
    ChildProcess m_php;
};

TEST_F(PlaneteeRun, HeadlessRunQuitsNormallyAfterMaxSeconds) {
    std::string out;
    EXPECT_EQ(Planetee({"--headless", "--max-seconds", "1", "--data-dir", Path("data")}, out), 0) << out;
    EXPECT_TRUE(ErrorLines(out).empty()) << out;
    // A normal quit saves the record.
    EXPECT_TRUE(fs::exists(Path("data/product.sav"))) << out;
}

// Frame statistics: one entry per frame of the virtual clock, update and render split, memory
// and the renderer, drawn headless or not drawn at all.
TEST_F(PlaneteeRun, StatsDescribeTheFramesOfTheRun) {
    for (const bool draw : {true, false}) {
        SCOPED_TRACE(draw ? "drawn" : "not drawn");
        std::vector<std::string> args = {"--headless",       "--fixed-dt", "0.02",
                                         "--max-seconds",    "1",          "--stats",
                                         Path("stats.json"), "--data-dir", Path(draw ? "drawn" : "undrawn")};
        if (!draw) args.insert(args.begin() + 1, "--no-render");
        std::string out;
        ASSERT_EQ(Planetee(args, out), 0) << out;
        const json stats = json::parse(e2e::ReadFile(Path("stats.json")), nullptr, false);
        ASSERT_TRUE(stats.is_object() && stats.contains("updateMs")) << e2e::ReadFile(Path("stats.json"));
        EXPECT_NEAR(stats["frames"].get<double>(), 50.0, 1.0);
        for (const char* part : {"updateMs", "renderMs"}) {
            const json& t = stats[part];
            EXPECT_LE(t["median"].get<double>(), t["p95"].get<double>()) << part;
            EXPECT_LE(t["p95"].get<double>(), t["max"].get<double>()) << part;
        }
        EXPECT_GT(stats["updateMs"]["max"].get<double>(), 0.0);
        EXPECT_EQ(stats["renderMs"]["max"].get<double>() > 0.0, draw);
        EXPECT_GT(stats["peakResidentMb"].get<double>(), 1.0);
        EXPECT_EQ(stats["renderer"], draw ? "software" : "none");
        EXPECT_EQ(out.find("display: renderer software") != std::string::npos, draw) << out;
    }
}

// One way to spoil a data file. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores. The error line is expected to contain field and the
// last part of file.
struct BrokenData {
    const char* name;
    const char* file;  // relative to the data folder
    const char* field;
    std::function<void(json&)> breakIt;
};

class BadAuthoredData : public PlaneteeRun, public ::testing::WithParamInterface<BrokenData> {};

TEST_P(BadAuthoredData, StopsWithOneErrorLineNamingFileAndField) {
    const BrokenData& c = GetParam();
    const fs::path data = dir / "authored";
    // The damage is done to a copy, so the project's own data stays intact for other tests.
    // PLANETEE_DATA points the game at the copy, while --data-dir keeps the player's files apart
    // from it.
    fs::copy(PLANETEE_SOURCE_DIR "/GameAssets/Data", data, fs::copy_options::recursive);
    // Parses with exceptions on, so source data that is already malformed fails the test here and
    // not as a misleading error from the game.
    json j = json::parse(ReadFile((data / c.file).string()));
    c.breakIt(j);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game starts.
    std::ofstream((data / c.file).string()) << j.dump(2);

    std::string out;
    const int code = Planetee({"--headless", "--no-render", "--max-seconds", "1", "--data-dir", Path("data")}, out,
                              {"PLANETEE_DATA=" + data.string()});
    EXPECT_NE(code, 0) << out;
    const auto errors = ErrorLines(out);
    // Exactly one line: a fault that sets off further errors fails the test, and so does a silent
    // exit. The assert also guards the errors[0] below.
    ASSERT_EQ(errors.size(), 1u) << out;
    EXPECT_NE(errors[0].find(fs::path(c.file).filename().string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.field), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(Files, BadAuthoredData,
                         ::testing::Values(BrokenData{"ConfigNumberAsText", "GameConfig.json", "baseCoinMultiplier",
                                                      [](json& j) { j["game"]["baseCoinMultiplier"] = "lots"; }},
                                           BrokenData{"ConfigFieldMissing", "GameConfig.json", "holescoreMultipliers",
                                                      [](json& j) { j["game"].erase("holescoreMultipliers"); }},
                                           BrokenData{"CatalogFieldMissing", "GameAssets.json", "planets",
                                                      [](json& j) { j.erase("planets"); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A drive from a script: the consent panel's accept button (centre of its layout), then one tap at
// the tee, timed for a short drive that stops on the fairway.
// Consent once the boot splash (1 s and its fade) has gone, then a tap at the tee.
const char* kDriveScript = R"([
  {"t": 1.5, "press": [540, 1370]}, {"t": 1.55, "release": [540, 1370]},
  {"t": 3.8, "press": [540, 760]}, {"t": 3.85, "release": [540, 760]}
])";

TEST_F(PlaneteeRun, ScriptedDriveReportsItsStopAndRepeatsByteForByte) {
    std::ofstream(Path("drive.json")) << kDriveScript;
    std::vector<std::string> reports;
    // Seed, step and script are the same in both runs, and each has a fresh data folder; with a
    // shared one the second would start from the first's save.
    for (int run = 0; run < 2; ++run) {
        const std::string report = Path("report" + std::to_string(run) + ".json");
        std::string out;
        ASSERT_EQ(Planetee({"--headless", "--no-render", "--fixed-dt", "0.0166", "--seed", "7", "--script",
                            Path("drive.json"), "--max-seconds", "40", "--report", report, "--data-dir",
                            Path("data" + std::to_string(run))},
                           out),
                  0)
            << out;
        reports.push_back(ReadFile(report));
    }
    const json r = json::parse(reports[0], nullptr, false);
    ASSERT_TRUE(r.is_object()) << reports[0];
    ASSERT_EQ(r["rounds"].size(), 1u) << reports[0];
    const json& round = r["rounds"][0];
    EXPECT_TRUE(round["distance"].is_number_integer()) << round;
    // The score is the distance without its sign, so a distance of -12 must score 12.
    EXPECT_EQ(round["score"], std::abs(round["distance"].get<int>())) << round;
    EXPECT_TRUE(round["landing"].is_string()) << round;
    const std::string stop = round["stop"];
    EXPECT_TRUE(stop == "Stop" || stop == "StopInWater" || stop == "StopInHole" || stop == "StopInPlayground") << stop;
    // Compares the raw text, so a change in field order or number formatting between the runs
    // fails too. This also lets the checks above read just the first report.
    EXPECT_EQ(reports[0], reports[1]);
}

// The built-in player watches a rewarded video on its placeholder to the end and closes it, or
// skips it when told to.
TEST_F(PlaneteeRun, AutoplayWatchesARewardedVideoToItsEndOrSkipsIt) {
    // The gallery's "Video ad" button, once the player has given consent.
    std::ofstream(Path("video.json")) << R"([{"t": 3.0, "press": [880, 1838]}, {"t": 3.05, "release": [880, 1838]}])";
    const struct {
        std::vector<std::string> env;
        const char* answer;
    } cases[] = {{{}, "rewarded video placeholder: watched to the end"},
                 {{"PLANETEE_AUTOPLAY=skip-videos"}, "rewarded video placeholder: skipped"}};
    // Taken by reference because &c - cases below works out the index, giving the folders data0
    // and data1; a copy would not lie inside the array.
    for (const auto& c : cases) {
        std::string out;
        ASSERT_EQ(Planetee({"--headless", "--no-render", "--fixed-dt", "0.0166", "--scene", "UIGallery", "--script",
                            Path("video.json"), "--autoplay", "1", "--max-seconds", "11", "--data-dir",
                            Path("data" + std::to_string(&c - cases))},
                           out, c.env),
                  0)
            << out;
        EXPECT_NE(out.find(c.answer), std::string::npos) << out;
    }
}

TEST_F(PlaneteeRun, BootTakesTrustedTimeFromTheServiceAndRecordsTheDrive) {
    // Lives to the end of the test, so the server is up for the whole run and its log can be read
    // afterwards.
    TimeService service(Path("php.log"));
    ASSERT_TRUE(service.Accepting());
    // This reading and the one after the run bracket the launch time the save should hold. Both
    // are whole seconds, so the comparisons allow equality.
    const auto before = static_cast<uint32_t>(std::time(nullptr));
    std::string out;
    ASSERT_EQ(Planetee({"--headless", "--no-render", "--data-dir", Path("data"), "--time-service", service.url(),
                        "--autoplay", "3", "--max-seconds", "60", "--fixed-dt", "0.0166", "--seed", "1"},
                       out),
              0)
        << out;
    const auto after = static_cast<uint32_t>(std::time(nullptr));

    const std::string bytes = ReadFile(Path("data/product.sav"));
    std::string error;
    // The span only points into bytes, which must therefore stay alive and unchanged during the
    // call.
    const auto saved = Game::GameDatas::SavedDatas::Deserialize(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), &error);
    ASSERT_TRUE(saved) << error;
    // The machine's own clock would fall within these limits too, so the php log is searched below
    // for proof that the request was made.
    EXPECT_GE(saved->firstApplicationLaunchTime, before);
    EXPECT_LE(saved->firstApplicationLaunchTime, after);
    // The data folder was new, so this launch is the first session.
    EXPECT_EQ(saved->sessionCount, 1);
    // The service was asked.
    EXPECT_NE(ReadFile(Path("php.log")).find("/timestamp.php"), std::string::npos);
    EXPECT_NE(ReadFile(Path("data/analytics_engine.jsonl")).find("\"game_start\""), std::string::npos) << out;
}

TEST_F(PlaneteeRun, AutoplayCompletesTwentyRounds) {
    std::string out;
    ASSERT_EQ(Planetee({"--headless", "--no-render", "--autoplay", "20", "--fixed-dt", "0.0166", "--seed", "1",
                        "--max-seconds", "900", "--report", Path("report.json"), "--data-dir", Path("data")},
                       out),
              0)
        << out;
    const json r = ReadReport(Path("report.json"));
    ASSERT_TRUE(r.is_object());
    ASSERT_EQ(r["rounds"].size(), 20u) << r.dump();
    // A fresh folder starts with no coins; each entry's earned and spent coins account for the change.
    // Without an orbit in between, a drive starts from the store's values the previous entry read.
    uint64_t balance = 0, earned = 0, paidTotal = 0;
    const json* previous = nullptr;
    for (const json& round : r["rounds"]) {
        if (previous) {
            const json drive = {
                {"world", (*previous)["world"]}, {"goal", (*previous)["goal"]}, {"levels", (*previous)["levels"]}};
            EXPECT_EQ(round["drive"], drive) << round.dump();
        }
        previous = &round;
        EXPECT_GE(round["score"].get<int>(), 0);
        EXPECT_GE(round["lastEarnedCoins"].get<int>(), 0);
        EXPECT_GE(round["putts"].get<int>(), 0);
        EXPECT_EQ(round["coins"].get<uint64_t>(),
                  balance + round["coinsEarned"].get<uint64_t>() - round["coinsSpent"].get<uint64_t>())
            << round.dump();
        balance = round["coins"].get<uint64_t>();
        earned += round["coinsEarned"].get<uint64_t>();
        // What the end-of-round panel paid: the round's coins, once or times a video's or the
        // jackpot's multiplier, and part of what the round earned.
        const uint64_t coins = round["lastEarnedCoins"].get<uint64_t>(), paid = round["paid"].get<uint64_t>();
        EXPECT_LE(paid, round["coinsEarned"].get<uint64_t>()) << round.dump();
        EXPECT_GE(paid, coins) << round.dump();
        if (coins > 0) {
            EXPECT_EQ(paid % coins, 0u) << round.dump();
        }
        paidTotal += paid;
    }
    EXPECT_GT(earned, 0u);
    EXPECT_GT(paidTotal, 0u);
    EXPECT_NE(out.find("autoplay: 20 rounds played"), std::string::npos) << out;
}

TEST_F(PlaneteeRun, MonkeyRunHoldsItsInvariantsAndRepeatsWithTheSeed) {
    std::string reports[2];
    for (int i = 0; i < 2; ++i) {
        std::string out;
        const std::string data = Path("data" + std::to_string(i)),
                          report = Path("report" + std::to_string(i) + ".json");
        ASSERT_EQ(Planetee({"--headless", "--no-render", "--autoplay", "8", "--monkey", "--fixed-dt", "0.0166",
                            "--seed", "5", "--max-seconds", "600", "--report", report, "--data-dir", data},
                           out),
                  0)
            << out;
        EXPECT_NE(out.find("invariants: 0 violations"), std::string::npos) << out;
        EXPECT_NE(out.find("autoplay: 8 rounds played"), std::string::npos) << out;
        EXPECT_EQ(out.find("monkey: 0 random actions"), std::string::npos) << out;
        EXPECT_TRUE(ErrorLines(out).empty()) << out;
        reports[i] = ReadFile(report);
    }
    EXPECT_EQ(reports[0], reports[1]) << "same seed, same run";
}

TEST_F(PlaneteeRun, KilledAtAnyInstantTheNextStartLoadsEveryFile) {
    std::mt19937 rng(3);
    const std::string data = Path("data");
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        ChildProcess game;
        std::vector<std::string> env = kQuiet;
        ASSERT_TRUE(game.Start({kBinary, "--headless", "--no-render", "--fixed-dt", "0.0166", "--autoplay", "50",
                                "--seed", std::to_string(round), "--data-dir", data, "--report", Path("report.json")},
                               env, Path("killed.log")));
        // Past the boot, into rounds that save, report and append analytics records.
        std::this_thread::sleep_for(std::chrono::milliseconds(300 + rng() % 900));
        ::kill(game.pid(), SIGKILL);
        EXPECT_EQ(game.Wait(), 128 + SIGKILL);

        std::string out;
        ASSERT_EQ(
            Planetee({"--headless", "--no-render", "--fixed-dt", "0.0166", "--max-seconds", "1", "--data-dir", data},
                     out),
            0)
            << out;
        EXPECT_TRUE(ErrorLines(out).empty()) << "nothing to set aside after a kill:\n" << out;
        EXPECT_TRUE(ReadReport(Path("report.json")).is_object() || !fs::exists(Path("report.json")));
        // Appended records: only a line a kill cut short fails to read, at most one per kill, and
        // the records after it stand on lines of their own.
        for (const char* name : {"analytics_sdk.jsonl", "analytics_engine.jsonl"}) {
            std::istringstream in(ReadFile((fs::path(data) / name).string()));
            int torn = 0;
            for (std::string line; std::getline(in, line);) {
                if (!json::parse(line, nullptr, false).is_discarded()) continue;
                ++torn;
                EXPECT_EQ(line.rfind('{', 0), 0u) << name << ": " << line;
            }
            EXPECT_LE(torn, round + 1) << name;
        }
    }
}

// The report grows round by round; a run killed after some rounds leaves them all readable, the
// same as an uninterrupted run's (the last one may still lack the store's values, read when the
// next drive starts).
TEST_F(PlaneteeRun, AKilledRunsReportHoldsEveryRoundItReported) {
    const auto args = [&](const std::string& name) {
        return std::vector<std::string>{
            kBinary,   "--headless", "--no-render",   "--fixed-dt", "0.0166",   "--autoplay",         "6",
            "--seed",  "4",          "--max-seconds", "900",        "--report", Path(name + ".json"), "--data-dir",
            Path(name)};
    };
    std::string out;
    std::vector<std::string> whole = args("whole");
    whole.erase(whole.begin());
    ASSERT_EQ(Planetee(whole, out), 0) << out;
    const json full = ReadReport(Path("whole.json"));
    ASSERT_TRUE(full.is_object()) << out;
    ASSERT_EQ(full["rounds"].size(), 6u);

    ChildProcess game;
    ASSERT_TRUE(game.Start(args("killed"), kQuiet, Path("killed.log")));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    size_t seen = 0;
    while (seen < 4 && std::chrono::steady_clock::now() < deadline) {
        const json r = ReadReport(Path("killed.json"));
        if (r.is_object()) seen = r["rounds"].size();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::kill(game.pid(), SIGKILL);
    EXPECT_EQ(game.Wait(), 128 + SIGKILL);
    ASSERT_GE(seen, 4u) << ReadFile(Path("killed.log"));
    const json killed = ReadReport(Path("killed.json"));
    ASSERT_TRUE(killed.is_object()) << ReadFile(Path("killed.json"));
    const size_t n = killed["rounds"].size();
    ASSERT_GE(n, seen);
    ASSERT_LE(n, 6u);
    for (size_t i = 0; i + 1 < n; ++i) EXPECT_EQ(killed["rounds"][i], full["rounds"][i]) << i;
    EXPECT_EQ(killed["rounds"][n - 1]["score"], full["rounds"][n - 1]["score"]);
}

}  // namespace
