// The list of files that arrive after the start: paths compare in their normal form, relative
// ones from the list's folder; a wish for a file counts only while it is on its way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/LateFiles.h"

using namespace engine;

TEST(LateFilesTest, AListAnnouncesFilesUntilTheyArrive) {
    const auto folder = std::filesystem::temp_directory_path() / ("late_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "art");
    std::ofstream(folder / "late.json") << R"({"art/sky.png": [540, 960], "/abs/music.ogg": [], "odd.bin": "x"})";
    LateFiles::Clear();
    ASSERT_TRUE(LateFiles::AnnounceList((folder / "late.json").string()));
    EXPECT_EQ(LateFiles::pendingCount(), 3);

    const std::string sky = (folder / "art" / ".." / "art" / "sky.png").string();
    int w = 0, h = 0;
    EXPECT_TRUE(LateFiles::IsPending(sky));
    EXPECT_TRUE(LateFiles::ImageSize(sky, w, h));
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    EXPECT_TRUE(LateFiles::IsPending("/abs/music.ogg"));
    EXPECT_FALSE(LateFiles::ImageSize("/abs/music.ogg", w, h));
    EXPECT_FALSE(LateFiles::IsPending((folder / "art" / "other.png").string()));

    EXPECT_FALSE(LateFiles::TakeWanted());
    LateFiles::Want((folder / "art" / "other.png").string());
    EXPECT_FALSE(LateFiles::TakeWanted());
    LateFiles::Want(sky);
    EXPECT_TRUE(LateFiles::TakeWanted());
    EXPECT_FALSE(LateFiles::TakeWanted());

    LateFiles::Arrived(sky);
    LateFiles::Arrived(sky);  // told twice: counted once
    EXPECT_FALSE(LateFiles::IsPending(sky));
    EXPECT_EQ(LateFiles::pendingCount(), 2);
    LateFiles::Want(sky);
    EXPECT_FALSE(LateFiles::TakeWanted());

    EXPECT_FALSE(LateFiles::AnnounceList((folder / "none.json").string()));
    std::ofstream(folder / "bad.json") << "[1, 2]";
    EXPECT_FALSE(LateFiles::AnnounceList((folder / "bad.json").string()));
    LateFiles::Clear();
    EXPECT_EQ(LateFiles::pendingCount(), 0);
    std::filesystem::remove_all(folder);
}
