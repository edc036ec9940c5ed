// A process killed at any instant of a save never leaves a file that fails to load.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <random>

#include "GameDatas.h"
#include "engine/core/Application.h"
#include "save_text.h"

namespace {

using SavedDatas = Game::GameDatas::SavedDatas;

// Saves records of changing size forever; tells the parent once the first save is on disk.
[[noreturn]] void SaveForever(int readyFd) {
    // On the first round there is no file yet, and this load writes one. The ready byte therefore
    // goes out only once a readable save exists.
    SavedDatas data = SavedDatas::LoadDatas();
    const char ready = 1;
    // The child is a forked copy of the test process, so it must leave without running that
    // process's exit handlers.
    if (::write(readyFd, &ready, 1) != 1) ::_exit(2);
    for (int i = 0;; ++i) {
        data.diamonds = i;
        // The length climbs from 1 to 300 and drops back to 1 at i = 300, so short saves also
        // replace long ones.
        data.unlockedCharacters.resize(static_cast<size_t>(i % 300 + 1), i);
        data.worldDatas[i % 100] = SavedDatas::WorldData(i, i, i);
        SavedDatas::SaveDatas(data);
    }
}

TEST(SaveKill, KilledMidSaveTheFileStillLoads) {
    const std::string dir = savetest::TempDir("kill");
    engine::Application::SetPersistentDataPath(dir);
    std::mt19937 rng(1234);
    for (int round = 0; round < 20; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SavedDatas::ResetDataLoaded();
            SaveForever(fds[1]);
        }
        ::close(fds[1]);
        char ready = 0;
        // Blocks until the child is ready. The parent has closed its own write end, so a child
        // that dies early gives 0 here instead of a hang.
        ASSERT_EQ(::read(fds[0], &ready, 1), 1);
        ::close(fds[0]);
        ::usleep(static_cast<useconds_t>(rng() % 8000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended on its own";

        std::ifstream in(SavedDatas::path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        std::string error;
        const auto loaded = SavedDatas::Deserialize(bytes, &error);
        ASSERT_TRUE(loaded) << "round " << round << ": " << error;
        // Each record the child saves keeps at least one character.
        EXPECT_FALSE(loaded->unlockedCharacters.empty());
    }
}

}  // namespace
