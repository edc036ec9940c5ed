/*
 * Exercises a static key-value store of ints, floats and strings: typed lookups, the round trip
 * through its file, unusable input and the skipping of needless writes. Every test runs on the
 * fixture, which points the store at a fresh folder and then resets the path, so values from an
 * earlier test cannot leak in. Within a test, setting the path again stands in for a restart:
 * unsaved values vanish and only what the file holds comes back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

using engine::PlayerPrefs;
namespace fs = std::filesystem;

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id plus test name keeps parallel runs and neighbouring tests out of each other's
        // files.
        m_dir = fs::temp_directory_path() / ("planetee-prefs-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // The data folder has to be set before the path is reset, otherwise the reload could look
        // in the previous test's folder.
        engine::Application::SetPersistentDataPath(m_dir.string());
        PlayerPrefs::SetFilePath("");
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_F(PlayerPrefsTest, ValuesByKeyAndType) {
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("a", 7), 7);
    PlayerPrefs::SetInt("a", -3);
    PlayerPrefs::SetFloat("f", 0.25f);
    PlayerPrefs::SetString("s", "text");
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("a"), -3);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "text");
    // A key read as another type gives the default.
    EXPECT_EQ(PlayerPrefs::GetFloat("a", 9.0f), 9.0f);
    // The stored 0.25 is not truncated to 0; the type mismatch yields the default 4.
    EXPECT_EQ(PlayerPrefs::GetInt("f", 4), 4);
    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("f"));
}

TEST_F(PlayerPrefsTest, SaveKeepsValuesInTheDataFolderAcrossReloads) {
    PlayerPrefs::SetInt("n", 1);
    // 0.1 has no exact binary form, so the exact comparison after the reload demands that the file
    // keeps enough digits to restore the same float.
    PlayerPrefs::SetFloat("v", 0.1f);
    PlayerPrefs::SetFloat("whole", 1.0f);  // must stay a float, not turn into an integer
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(fs::exists(m_dir / PlayerPrefs::fileName));
    EXPECT_FALSE(fs::exists(m_dir / (std::string(PlayerPrefs::fileName) + ".tmp")));
    PlayerPrefs::SetInt("unsaved", 5);
    PlayerPrefs::SetFilePath("");  // reload from disk
    EXPECT_EQ(PlayerPrefs::GetInt("n"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("v"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("whole"), 1.0f);
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
}

TEST_F(PlayerPrefsTest, FileThatDoesNotParseGivesEmptyPrefsAndOneLogLine) {
    // Two of these are valid JSON, the array and null, but their root is not an object; that must
    // count as a failure too.
    for (const char* text : {"{\"a\": 1", "[1,2]", "\x01\x02garbage", "null"}) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path reset below.
        std::ofstream(m_dir / PlayerPrefs::fileName) << text;
        const int errors = engine::Log::CountOf(engine::Log::Level::Error);
        PlayerPrefs::SetFilePath("");
        EXPECT_FALSE(PlayerPrefs::HasKey("a")) << text;
        // Counted after the lookup, so a second error logged by HasKey would fail here.
        EXPECT_EQ(engine::Log::CountOf(engine::Log::Level::Error), errors + 1) << text;
    }
}

TEST_F(PlayerPrefsTest, EntriesOfOtherKindsAreIgnored) {
    // Parse still succeeds: an unsupported value costs only its own entry.
    ASSERT_TRUE(PlayerPrefs::Parse(R"({"i": 2, "f": 2.5, "s": "x", "b": true, "o": {}, "n": null})"));
    EXPECT_EQ(PlayerPrefs::GetInt("i"), 2);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "x");
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("o"));
    EXPECT_FALSE(PlayerPrefs::HasKey("n"));
}

TEST_F(PlayerPrefsTest, ExplicitPathIsUsed) {
    const std::string path = (m_dir / "other.json").string();
    PlayerPrefs::SetFilePath(path);
    PlayerPrefs::SetInt("k", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(PlayerPrefs::filePath(), path);
    PlayerPrefs::SetFilePath("");
}

}  // namespace

namespace {
int g_writes = 0;
// Forwards to the real write, so the file contents stay genuine while calls are counted.
ssize_t CountingWrite(int fd, const void* data, size_t size) {
    ++g_writes;
    return ::write(fd, data, size);
}
}  // namespace

// Saving what is already on disk writes nothing; a change, or a file gone, writes again.
TEST_F(PlayerPrefsTest, SavingUnchangedValuesLeavesTheFileAlone) {
    PlayerPrefs::SetInt("n", 1);
    engine::AtomicFile::SetWriteFunction(&CountingWrite);
    g_writes = 0;
    // The rows build on each other and must keep their order: the fourth sets 2 again, which is
    // unchanged only because the third already saved 2. The lambdas capture nothing, as function
    // pointers require, so the folder is passed in.
    const struct {
        const char* step;
        void (*before)(const fs::path& dir);
        bool writes;
    } steps[] = {
        {"first save", [](const fs::path&) {}, true},
        {"nothing changed", [](const fs::path&) {}, false},
        {"a value changed", [](const fs::path&) { PlayerPrefs::SetInt("n", 2); }, true},
        {"set to what it was", [](const fs::path&) { PlayerPrefs::SetInt("n", 2); }, false},
        {"file removed", [](const fs::path& dir) { fs::remove(dir / PlayerPrefs::fileName); }, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.before(m_dir);
        const int before = g_writes;
        EXPECT_TRUE(PlayerPrefs::Save());
        // Compares with "greater than" because one save may take several write calls.
        EXPECT_EQ(g_writes > before, s.writes);
        EXPECT_TRUE(fs::exists(m_dir / PlayerPrefs::fileName));
    }
    engine::AtomicFile::SetWriteFunction(nullptr);
    PlayerPrefs::SetFilePath("");  // reload from disk
    // The last save followed the file's removal, so this 2 proves the whole content was written
    // again.
    EXPECT_EQ(PlayerPrefs::GetInt("n"), 2);
}
