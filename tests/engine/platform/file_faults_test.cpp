// Every file the engine writes survives a full disk, a failing device and a kill at any instant:
// the previous contents stay, one line is logged per stretch of failures, and what was written
// completely is read back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/JsonLines.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/PlayerPrefs.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The failure the injected write gives, and how many bytes it lets through first.
int g_errno = ENOSPC;
ssize_t g_budget = 0;

// Stands in for the system write. It passes data on until the budget is used up, so the call that
// crosses the limit is a short write without an error, and only the next call fails. With a budget
// of 7 and 100000 bytes to write, the first call passes 7 on and a second one returns -1 with
// g_errno.
ssize_t FailingWrite(int fd, const void* data, size_t size) {
    if (g_budget <= 0) {
        errno = g_errno;
        return -1;
    }
    // The budget is above zero here, so the cast to an unsigned size cannot wrap.
    const size_t n = std::min(size, static_cast<size_t>(g_budget));
    g_budget -= static_cast<ssize_t>(n);
    return ::write(fd, data, n);
}

// Gives the raw bytes of a file. One that is missing or cannot be opened reads as an empty string,
// not as an error.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts the entries of dir whose names begin with name and ".corrupt-", whatever follows; each
// match adds true, which is 1.
int CountAside(const fs::path& dir, const std::string& name) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().starts_with(name + ".corrupt-");
    return n;
}

// Gives each test an empty directory of its own and points the engine's data path at it. The
// process id and the test name in the path keep runs side by side from sharing files.
class FileFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("planetee_faults_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Application::SetPersistentDataPath(dir.string());
        PlayerPrefs::SetFilePath("");
    }
    void TearDown() override {
        // The write function is set for the whole process, so a test that ends early on a failed
        // ASSERT would otherwise hand its faults to the next one.
        AtomicFile::SetWriteFunction(nullptr);
        PlayerPrefs::SetFilePath("");
        fs::remove_all(dir);
    }
    // The budget is a total for all writes from here on, not one per file or per save, and is not
    // refilled until the next call. The faults last until SetWriteFunction(nullptr).
    void FailWrites(int error, ssize_t budget) {
        g_errno = error;
        g_budget = budget;
        AtomicFile::SetWriteFunction(&FailingWrite);
    }
    fs::path dir;
};

TEST_F(FileFaultsTest, FailedWritesKeepThePreviousFile) {
    const std::string path = (dir / "record.bin").string();
    ASSERT_TRUE(AtomicFile::Write(path, std::string_view("old contents")));
    const std::string big(100000, 'n');
    for (int error : {ENOSPC, EROFS, EIO}) {
        // The limits make the write of 100000 bytes fail at its first byte, after a few bytes, and
        // after more than half of them.
        for (ssize_t budget : {ssize_t{0}, ssize_t{7}, ssize_t{65536}}) {
            SCOPED_TRACE(std::to_string(error) + " after " + std::to_string(budget) + " bytes");
            FailWrites(error, budget);
            std::string message;
            EXPECT_FALSE(AtomicFile::Write(path, big, &message));
            EXPECT_NE(message.find(std::strerror(error)), std::string::npos) << message;
            EXPECT_EQ(ReadText(path), "old contents");
            EXPECT_FALSE(fs::exists(path + ".tmp")) << "no half-written temporary is left behind";
        }
    }
    // The same path must take a write again once the fault is gone, so the nine failures before
    // may leave nothing that blocks it.
    AtomicFile::SetWriteFunction(nullptr);
    EXPECT_TRUE(AtomicFile::Write(path, big));
    EXPECT_EQ(ReadText(path), big);
}

TEST_F(FileFaultsTest, PreferencesOnAFullDiskKeepTheFileLogOnceAndSaveLater) {
    PlayerPrefs::SetInt("level", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = ReadText(PlayerPrefs::filePath());
    PlayerPrefs::SetInt("level", 2);
    FailWrites(ENOSPC, 3);
    // CountOf is a running total that earlier tests may have raised, so only the difference from
    // here counts.
    const int errors = Log::CountOf(Log::Level::Error);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(Log::CountOf(Log::Level::Error), errors + 1) << "one line for the whole stretch";
    EXPECT_EQ(ReadText(PlayerPrefs::filePath()), before);
    AtomicFile::SetWriteFunction(nullptr);
    // The value 2 was not set again after the failed saves, so it must have stayed in memory for
    // this save to write it.
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetFilePath("");  // reload from disk
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);
}

TEST_F(FileFaultsTest, NotificationsOnAFullDiskWaitInMemoryLogOnceAndAreWrittenLater) {
    LocalNotifications::Schedule(60.0, "old", "text");
    const std::string before = ReadText(dir / "notifications.json");
    FailWrites(ENOSPC, 0);
    const int warnings = Log::CountOf(Log::Level::Warning);
    // Three passes make six changes to the list, yet the warning count may rise by one only.
    for (int leave = 0; leave < 3; ++leave) {  // each leave cancels and schedules again
        LocalNotifications::CancelAll();
        LocalNotifications::Schedule(120.0, "new", "text");
    }
    EXPECT_EQ(Log::CountOf(Log::Level::Warning), warnings + 1) << "one line for the whole stretch";
    EXPECT_EQ(ReadText(dir / "notifications.json"), before);
    EXPECT_TRUE(LocalNotifications::writeFailing());
    LocalNotifications::RetryWrite();  // still full
    EXPECT_EQ(ReadText(dir / "notifications.json"), before);

    AtomicFile::SetWriteFunction(nullptr);
    // Nothing is scheduled between the end of the fault and this call, so the retry alone must
    // bring the file up to date.
    LocalNotifications::RetryWrite();
    EXPECT_FALSE(LocalNotifications::writeFailing());
    const auto pending = LocalNotifications::pending();
    // CancelAll drops "old" and the "new" entries of the earlier passes, which leaves the one from
    // the last pass.
    ASSERT_EQ(pending.size(), 1u) << ReadText(dir / "notifications.json");
    EXPECT_EQ(pending[0].title, "new");
    EXPECT_EQ(pending[0].delaySeconds, 120.0);
}

TEST_F(FileFaultsTest, UnreadableFilesAreSetAsideWithOneLine) {
    struct Case {
        const char* file;
        const char* text;
        std::function<void()> load;
    };
    // The texts are an object cut short, complete JSON of the wrong shape, and a list cut short.
    // Each load function triggers the read that has to notice it.
    const Case cases[] = {
        {PlayerPrefs::fileName, "{\"level\": 3", [] { PlayerPrefs::SetFilePath(""); }},
        {"notifications.json", "{\"title\": \"not a list\"}", [] { EXPECT_TRUE(LocalNotifications::pending().empty()); }},
        {"notifications.json", "[{\"title\": 17", [] { EXPECT_TRUE(LocalNotifications::pending().empty()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Two cases use the same file name, so a file set aside by the one before would be counted
        // again if the directory were not emptied.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The stream is a temporary that closes at the end of this statement, so the text is in
        // the file before the load.
        std::ofstream(dir / c.file) << c.text;
        const int errors = Log::CountOf(Log::Level::Error);
        c.load();
        EXPECT_EQ(Log::CountOf(Log::Level::Error), errors + 1);
        EXPECT_FALSE(fs::exists(dir / c.file)) << "the next save must not overwrite what could be recovered";
        EXPECT_EQ(CountAside(dir, c.file), 1);
    }
}

TEST_F(FileFaultsTest, NotificationFieldsOfTheWrongKindReadAsEmpty) {
    // Found by fuzzing: a number where a text belongs threw out of the reader.
    std::ofstream(dir / "notifications.json")
        << R"([{"title": 88888888888888888, "text": ["x"], "icon": "app_icon", "delaySeconds": "soon",
               "fireAt": 1.5e300}, 3, {"title": "ok", "delaySeconds": 60, "fireAt": 1798300800}])";
    const auto pending = LocalNotifications::pending();
    // The bare 3 in the list is no object and is dropped, while the entry with bad fields stays
    // and loses only those fields.
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].title, "");
    EXPECT_EQ(pending[0].icon, "app_icon");
    EXPECT_EQ(pending[0].delaySeconds, 0.0);
    // 1.5e300 is a number but fits no integer type, and converting it unchecked would be undefined
    // behaviour in C++.
    EXPECT_EQ(pending[0].fireAtUnix, 0);
    EXPECT_EQ(pending[1].title, "ok");
    EXPECT_EQ(pending[1].fireAtUnix, 1798300800);
}

TEST_F(FileFaultsTest, AppendedLinesOnAFullDiskWaitAndAreWrittenInOrder) {
    const std::string path = (dir / "events.jsonl").string();
    JsonLines sink(path);
    sink.Append({{"i", 0}});
    FailWrites(ENOSPC, 4);  // the next line is cut after four bytes
    const int warnings = Log::CountOf(Log::Level::Warning);
    for (int i = 1; i <= 3; ++i) sink.Append({{"i", i}});
    EXPECT_EQ(Log::CountOf(Log::Level::Warning), warnings + 1);
    // The line cut after four bytes counts as waiting in full, together with the two appended
    // behind it.
    EXPECT_EQ(sink.pendingLines(), 3u);
    AtomicFile::SetWriteFunction(nullptr);
    // This append has to write the three waiting lines before its own, which gives the order 0 to
    // 4 in the file.
    sink.Append({{"i", 4}});
    EXPECT_EQ(sink.pendingLines(), 0u);
    const auto records = JsonLines::ReadAll(path);
    // A fragment left in front of the rewritten line would spoil that record, so five readable
    // records also show that the four bytes did no harm.
    ASSERT_EQ(records.size(), 5u) << ReadText(path);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(records[static_cast<size_t>(i)]["i"], i);
}

// Appends numbered lines forever from where the file stands; killed by the parent.
[[noreturn]] void AppendForever(const std::string& path) {
    JsonLines sink(path);
    // Numbering goes on from the count of readable records, so a line lost or read twice shows up
    // as a gap in the parent's check.
    int next = static_cast<int>(JsonLines::ReadAll(path).size());
    // The padding is fixed for one child and varies between children from 0 to 1800 bytes, so
    // kills meet lines of different lengths. Starting at 10, for example, gives 3 * 300 = 900.
    const std::string padding(static_cast<size_t>(next % 7) * 300, 'p');
    for (;; ++next) sink.Append({{"i", next}, {"padding", padding}});
}

TEST_F(FileFaultsTest, KilledWhileAppendingNoCompleteLineIsLost) {
    const std::string path = (dir / "events.jsonl").string();
    // The fixed seed repeats the same delays in each run, though where a kill lands still depends
    // on the scheduler.
    std::mt19937 rng(99);
    size_t lastCount = 0;
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never comes back from this call, so it cannot run on into the parent's checks
        // or the fixture's clean-up.
        if (child == 0) AppendForever(path);
        ::usleep(static_cast<useconds_t>(2000 + rng() % 6000));
        ::kill(child, SIGKILL);
        // Waiting reaps the child and makes sure that nothing is still writing when the records
        // are read.
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        // Every complete line is there, numbered without a gap, whatever the kill cut short.
        const auto records = JsonLines::ReadAll(path);
        // Equal counts are allowed, since a child may be killed before it completes a line; only a
        // shrinking file means a loss.
        ASSERT_GE(records.size(), lastCount) << "round " << round;
        for (size_t i = 0; i < records.size(); ++i) ASSERT_EQ(records[i]["i"], static_cast<int>(i)) << "round " << round;
        lastCount = records.size();
    }
    // With no records at all the checks in the loop would pass without testing anything.
    EXPECT_GT(lastCount, 0u);
}

}  // namespace
