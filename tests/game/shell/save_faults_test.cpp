// A save on a full disk keeps the previous file, logs one line, and is written once space is back.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>

#include "ShellFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/LocalNotifications.h"

using Game::ApplicationManager;
using shelltest::ShellTest;

namespace {
ssize_t NoSpace(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}

Game::GameDatas::SavedDatas OnDisk() {
    std::ifstream in(Game::GameDatas::SavedDatas::path(), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    auto read = Game::GameDatas::SavedDatas::Deserialize(bytes);
    EXPECT_TRUE(read);
    return read ? *read : Game::GameDatas::SavedDatas{};
}
}  // namespace

TEST_F(ShellTest, ASaveOnAFullDiskKeepsTheFileAndIsRetried) {
    ApplicationManager* app = CreateShell();
    Game::GameDatas& d = *app->m_gameDatas;
    d.SetDiamonds(10);
    ASSERT_TRUE(d.SaveDatas());

    engine::AtomicFile::SetWriteFunction(&NoSpace);
    const int errors = engine::Log::CountOf(engine::Log::Level::Error);
    d.SetDiamonds(25);
    d.SetSfxVolume(0.37f);  // a change to each record (unchanged preferences are not written again)
    ApplicationManager::SaveGameDatas();
    Frames(200);  // ten seconds: the first save and a retry or two, all failing
    EXPECT_TRUE(d.dirty) << "an unwritten change stays to be written";
    EXPECT_EQ(OnDisk().diamonds, 10);
    // One line for the record and one for the preferences, however many retries.
    EXPECT_EQ(engine::Log::CountOf(engine::Log::Level::Error), errors + 2);

    engine::AtomicFile::SetWriteFunction(nullptr);
    Frames(120);  // within the retry delay
    EXPECT_FALSE(d.dirty);
    EXPECT_EQ(OnDisk().diamonds, 25);
}

TEST_F(ShellTest, TheReminderOnAFullDiskIsWrittenOnceSpaceIsBack) {
    ApplicationManager* app = CreateShell();
    app->m_gameDatas->SetEnableOENotifications(true);
    ApplicationManager::utcInitialized = true;
    engine::LocalNotifications::Schedule(10.0, "old", "old");

    engine::AtomicFile::SetWriteFunction(&NoSpace);
    app->SetupOffineEarningValues();
    Frames(200);  // ten seconds of retries, all failing
    engine::AtomicFile::SetWriteFunction(nullptr);
    std::ifstream stale(engine::Application::persistentDataPath() + "/notifications.json");
    const std::string onDisk{std::istreambuf_iterator<char>(stale), {}};
    EXPECT_NE(onDisk.find("\"old\""), std::string::npos) << "the refused list is not on disk yet";

    Frames(120);  // within the retry delay
    EXPECT_FALSE(engine::LocalNotifications::writeFailing());
    std::ifstream in(engine::Application::persistentDataPath() + "/notifications.json");
    const std::string written{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(written.find("\"old\""), std::string::npos) << written;
    EXPECT_NE(written.find("172800"), std::string::npos) << "the 48 h reminder: " << written;
}
