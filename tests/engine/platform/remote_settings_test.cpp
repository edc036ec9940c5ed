/*
 * Follows RemoteSettings through the life of its JSON file: missing, unreadable, valid, rewritten,
 * broken and removed. Tests put content on disk with Write, let the settings take it in through
 * Open, Reload or Poll, and then read values with a caller-supplied default. A listener on
 * onUpdated counts notifications in m_updates, which separates "the file was looked at" from "the
 * values changed".
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/RemoteSettings.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::RemoteSettings;

namespace {

class RemoteSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("planetee_remote_" + std::to_string(std::random_device{}()));
        fs::create_directories(m_dir);
        // Only the name is fixed here. The file does not exist until a test calls Write, which is
        // what the missing-file tests rely on.
        m_path = (m_dir / "remote_settings.json").string();
        // The listener captures this, which holds because m_settings is a member and goes away
        // together with the fixture.
        m_settings.onUpdated.Add([this] { ++m_updates; });
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Writes the file and moves its mtime forward, so Poll sees a change even on file systems
    // with coarse timestamps.
    void Write(const std::string& text) {
        std::ofstream(m_path, std::ios::trunc) << text;
        m_clock += std::chrono::seconds(2);
        fs::last_write_time(m_path, m_clock);
    }

    fs::path m_dir;
    std::string m_path;
    RemoteSettings m_settings;
    int m_updates = 0;
    // Timestamp given to the latest write. It starts at the current time and grows by two seconds
    // per Write, so the first file is dated two seconds ahead and the second four.
    fs::file_time_type m_clock = fs::file_time_type::clock::now();
};

TEST_F(RemoteSettingsTest, MissingFileGivesDefaultsWithOneLogLine) {
    const int warnings = Log::CountOf(Log::Level::Warning);
    // A failed Open leaves the object usable: getters answer with their defaults and no update is
    // raised.
    EXPECT_FALSE(m_settings.Open(m_path));
    EXPECT_EQ(Log::CountOf(Log::Level::Warning), warnings + 1);
    EXPECT_EQ(m_settings.GetInt("a", 7), 7);
    EXPECT_FLOAT_EQ(m_settings.GetFloat("money_earning_multiplier", 3.f), 3.f);
    EXPECT_EQ(m_updates, 0);
    // Polling the still-missing file neither re-reads nor logs again.
    EXPECT_FALSE(m_settings.Poll());
    EXPECT_EQ(Log::CountOf(Log::Level::Warning), warnings + 1);
}

TEST_F(RemoteSettingsTest, UnreadableFilesGiveDefaults) {
    // In turn a syntax error, an array, a bare number and an empty file. Valid JSON is not enough;
    // the root must be an object.
    for (const char* text : {"{ not json", "[1, 2]", "3", ""}) {
        SCOPED_TRACE(text);
        Write(text);
        // A new object for each text, so no values kept from an earlier round can hide a failure.
        RemoteSettings s;
        EXPECT_FALSE(s.Open(m_path));
        EXPECT_EQ(s.GetInt("a", -1), -1);
        EXPECT_FALSE(s.HasKey("a"));
    }
}

TEST_F(RemoteSettingsTest, ValuesByTypeWithDefaultsForOtherTypes) {
    Write(R"({"i": 12, "f": 2.5, "whole": 3, "b": true, "s": "hi", "big": 5000000000, "neg": -4})");
    ASSERT_TRUE(m_settings.Open(m_path));
    EXPECT_EQ(m_updates, 1);
    EXPECT_EQ(m_settings.GetInt("i", 0), 12);
    EXPECT_EQ(m_settings.GetInt("neg", 0), -4);
    EXPECT_FLOAT_EQ(m_settings.GetFloat("f", 0.f), 2.5f);
    EXPECT_FLOAT_EQ(m_settings.GetFloat("whole", 0.f), 3.f);  // integral numbers read as floats
    EXPECT_TRUE(m_settings.GetBool("b", false));
    EXPECT_EQ(m_settings.GetString("s", "x"), "hi");
    // Another type, or an int out of range, is unreadable: the default comes back.
    EXPECT_EQ(m_settings.GetInt("f", 9), 9);
    // 5000000000 is above 2147483647, the largest 32-bit int, and is refused rather than
    // truncated.
    EXPECT_EQ(m_settings.GetInt("big", 9), 9);
    EXPECT_EQ(m_settings.GetInt("s", 9), 9);
    EXPECT_FLOAT_EQ(m_settings.GetFloat("b", 1.5f), 1.5f);
    EXPECT_FALSE(m_settings.GetBool("i", false));
    EXPECT_EQ(m_settings.GetString("i", "x"), "x");
    EXPECT_EQ(m_settings.GetInt("absent", 5), 5);
}

TEST_F(RemoteSettingsTest, UpdateIsRaisedOnlyWhenValuesChange) {
    Write(R"({"k": 1})");
    m_settings.Open(m_path);
    ASSERT_EQ(m_updates, 1);

    // True means the file was read, not that anything differed, so the update count stays at 1.
    EXPECT_TRUE(m_settings.Reload());
    EXPECT_EQ(m_updates, 1);  // same values

    Write(R"({"k": 1})");  // rewritten with the same content: polled, no notification
    EXPECT_TRUE(m_settings.Poll());
    EXPECT_EQ(m_updates, 1);

    Write(R"({"k": 2})");
    EXPECT_TRUE(m_settings.Poll());
    EXPECT_EQ(m_updates, 2);
    EXPECT_EQ(m_settings.GetInt("k", 0), 2);
    EXPECT_FALSE(m_settings.Poll());  // nothing changed since
    EXPECT_EQ(m_updates, 2);
}

TEST_F(RemoteSettingsTest, BrokenOrRemovedFileKeepsLastGoodValues) {
    Write(R"({"k": 4})");
    m_settings.Open(m_path);
    const int warnings = Log::CountOf(Log::Level::Warning);

    Write(R"({"k": )");  // half-written
    // Poll returns true because it noticed a changed file, even though the text did not parse. The
    // value 4 from the last good read stays.
    EXPECT_TRUE(m_settings.Poll());
    EXPECT_EQ(m_settings.GetInt("k", 0), 4);

    fs::remove(m_path);
    // The removal counts as one change. The next Poll finds the file still gone and returns false.
    EXPECT_TRUE(m_settings.Poll());
    EXPECT_EQ(m_settings.GetInt("k", 0), 4);
    EXPECT_FALSE(m_settings.Poll());
    EXPECT_EQ(Log::CountOf(Log::Level::Warning), warnings + 1);  // one line for the stretch
    EXPECT_EQ(m_updates, 1);

    Write(R"({"k": 5})");  // recovery
    EXPECT_TRUE(m_settings.Poll());
    EXPECT_EQ(m_settings.GetInt("k", 0), 5);
    // The count goes from 1 to 2 on recovery alone; neither the broken text nor the removal raised
    // an update.
    EXPECT_EQ(m_updates, 2);
}

TEST_F(RemoteSettingsTest, FileAppearingLaterIsPickedUpByPoll) {
    // Open fails here but still remembers the path, which is what lets Poll find the file later.
    m_settings.Open(m_path);
    Write(R"({"money_earning_multiplier": 2})");
    EXPECT_TRUE(m_settings.Poll());
    EXPECT_EQ(m_updates, 1);
    EXPECT_FLOAT_EQ(m_settings.GetFloat("money_earning_multiplier", 3.f), 2.f);
}

}  // namespace
