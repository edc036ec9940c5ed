#include "engine/app/Session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using engine::EndStateProbe;
using engine::Recording;
using engine::RecordingReader;
using engine::SessionRecorder;
namespace fs = std::filesystem;

namespace {
class SessionFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("planetee-session-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    static void Write(const std::string& path, const std::string& text, bool append = false) {
        std::ofstream(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc)) << text;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
};

Recording::Header SmallHeader() {
    Recording::Header h;
    h.build = "b";
    h.data = "d";
    h.locale = "en_US";
    h.files["product.sav"] = std::string("save");
    return h;
}
}  // namespace

// The recorder refuses what its reader would refuse (a start state too large for one line) and
// an existing file unless told to replace it.
TEST_F(SessionFiles, RecorderRefusesWhatCannotBeRecordedOrWouldBeLost) {
    std::string error;
    Recording::Header huge = SmallHeader();
    huge.files["remote_settings.json"] = std::string(34u << 20, 'x');
    SessionRecorder a;
    EXPECT_FALSE(a.Open(Path("huge.rec"), huge, false, error));
    EXPECT_NE(error.find("remote_settings.json 34.0 MB), more than a recording holds (32.0 MB)"), std::string::npos)
        << error;
    EXPECT_FALSE(fs::exists(Path("huge.rec")));

    Write(Path("old.rec"), "the player's last recording");
    SessionRecorder b;
    EXPECT_FALSE(b.Open(Path("old.rec"), SmallHeader(), false, error));
    EXPECT_NE(error.find("already exists; give another name, or --record-replace"), std::string::npos) << error;
    EXPECT_EQ(Read(Path("old.rec")), "the player's last recording");
    SessionRecorder c;
    ASSERT_TRUE(c.Open(Path("old.rec"), SmallHeader(), true, error)) << error;
    c.Close("quit");
    EXPECT_EQ(Read(Path("old.rec")).rfind("{\"recording\":\"planetee\"", 0), 0u);
}

// On a full disk the recorder counts only the frames it wrote whole and writes nothing after the
// first failure, so the file reads as cut at its last whole frame.
TEST_F(SessionFiles, AFullDiskLeavesWholeFramesAndTheirCount) {
    const std::string header = Recording::FormatHeader(SmallHeader());
    Recording::Frame frame;
    frame.number = 1;
    frame.dt = 0.016666667;
    const size_t firstLine = Recording::FormatFrame(frame, -1.0).size();
    std::vector<char> disk(header.size() + firstLine + 3 * 8 + 4, '\0');  // three more "{"f":N}" lines and a bit
    std::FILE* file = fmemopen(disk.data(), disk.size(), "w");
    ASSERT_NE(file, nullptr);
    SessionRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(file, "disk.rec", SmallHeader(), error)) << error;
    for (long f = 1; f <= 40; ++f) recorder.EndFrame(f, 0.016666667);
    EXPECT_EQ(recorder.framesWritten(), 4);
    recorder.Close("quit");
    std::istringstream in(std::string(disk.data(), strnlen(disk.data(), disk.size())));
    RecordingReader reader(in);
    Recording::Header h;
    ASSERT_TRUE(reader.ReadHeader(h)) << reader.error();
    Recording::Frame f;
    long frames = 0;
    while (reader.Next(f)) ++frames;
    EXPECT_TRUE(reader.error().empty()) << reader.error();
    EXPECT_EQ(frames, 4);
    EXPECT_FALSE(reader.ended());
}

// The end state holds what the session wrote: a file that was there before counts from its size
// at the start, an untouched one not at all, the log never; state files count whole.
TEST_F(SessionFiles, EndStateHoldsWhatTheSessionWrote) {
    fs::create_directories(Path("data"));
    Write(Path("data/analytics_sdk.jsonl"), "{\"before\":1}\n");
    Write(Path("data/untouched.jsonl"), "{\"before\":2}\n");
    Write(Path("data/product.sav"), "old save");
    EndStateProbe probe;
    // Outputs asked for may lie in the data folder; they are not its state.
    probe.Mark(Path("data"), {Path("data/stats.json"), Path("data/../data/shot.png"), Path("report.json")});
    Write(Path("data/stats.json"), "{\"frameMs\": 1.7}");
    Write(Path("data/shot.png"), "png");
    Write(Path("data/analytics_sdk.jsonl"), "{\"during\":1}\n", true);
    Write(Path("data/product.sav"), "new save");
    Write(Path("data/planetee.log"), "[info] 12:00:01 wall clock");
    Write(Path("report.json"), "{\"rounds\": [{\"score\": 4}]}");
    const Recording::EndState state = probe.Take(Path("report.json"));
    const std::map<std::string, std::string> files = {{"analytics_sdk.jsonl", Recording::Digest("{\"during\":1}\n")},
                                                      {"product.sav", Recording::Digest("new save")}};
    EXPECT_EQ(state.files, files);
    EXPECT_TRUE(state.hasReport);
    EXPECT_EQ(state.rounds.size(), 1u);
    EXPECT_FALSE(probe.Take(Path("no-report.json")).hasReport);
}
