// The desktop install: `cmake --install` into a scratch prefix lays out the binary, its assets,
// the authored data, a valid desktop entry and the icons, and the installed binary runs from
// that tree alone, keeping its data in the user's data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace fs = std::filesystem;
using e2e::ChildProcess;
using e2e::ReadFile;

namespace {

// Width and height from a PNG's header chunk; zeros when the file is no PNG.
std::pair<unsigned, unsigned> PngSize(const fs::path& file) {
    const std::string b = ReadFile(file.string());
    // The size test comes first because compare throws when its start lies past the end. 24 bytes
    // cover the 8-byte signature, the chunk's length and type, then width at 16 and height at 20.
    if (b.size() < 24 || b.compare(1, 3, "PNG") != 0 || b.compare(12, 4, "IHDR") != 0) return {0, 0};
    // PNG stores numbers with the high byte first: 00 00 01 00 gives 256. The unsigned cast
    // matters for bytes above 127, such as the 0x80 of a 128-pixel icon, which a signed char would
    // extend into a huge value.
    auto be32 = [&](size_t at) {
        unsigned v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

// The install runs once for the whole suite, and its folder, exit code and output are shared
// through static members. Tests should therefore leave the tree under root unchanged.
class InstallTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = fs::temp_directory_path() / ("planetee-install-" + std::to_string(::getpid()));
        fs::remove_all(s_dir);
        s_installCode = ChildProcess::Run(
            {"cmake", "--install", PLANETEE_BINARY_DIR, "--prefix", (s_dir / "root").string()}, {}, s_installOutput);
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }
    // A fatal failure here keeps the test body from running, so a failed install is reported with
    // its own output instead of a string of missing files.
    void SetUp() override { ASSERT_EQ(s_installCode, 0) << s_installOutput; }

    static fs::path Root(const std::string& rel) { return s_dir / "root" / rel; }

    static inline fs::path s_dir;
    // Starts as a failure, so SetUp passes only once an install has returned 0.
    static inline int s_installCode = -1;
    static inline std::string s_installOutput;
};

TEST_F(InstallTree, HoldsTheGameItsDesktopEntryAndIcons) {
    EXPECT_TRUE(fs::is_regular_file(Root("games/planetee")));
    EXPECT_TRUE(fs::is_regular_file(Root("share/planetee/art/manifest.json")));
    EXPECT_EQ(PngSize(Root("share/planetee/icon.png")), std::make_pair(128u, 128u));
    EXPECT_TRUE(fs::is_regular_file(Root("share/planetee/art/ui_logo.png")));
    EXPECT_TRUE(fs::is_regular_file(Root("share/planetee/audio/music_0.ogg")));
    EXPECT_FALSE(fs::exists(Root("share/planetee/audio/music_0.wav")));  // only the compressed sounds ship
    EXPECT_TRUE(fs::is_regular_file(Root("share/planetee/data/GameConfig.json")));
    EXPECT_TRUE(fs::is_regular_file(Root("share/planetee/data/Planets/planet_0.json")));
    EXPECT_TRUE(fs::is_regular_file(Root("share/man/man6/planetee.6.gz")));
    EXPECT_TRUE(fs::is_regular_file(Root("share/doc/planetee/changelog.gz")));
    const std::string copyright = ReadFile(Root("share/doc/planetee/copyright").string());
    EXPECT_NE(copyright.find("\nLicense: MIT\n"), std::string::npos) << copyright;
    EXPECT_TRUE(fs::is_regular_file(Root("share/icons/hicolor/scalable/apps/planetee.svg")));
    for (unsigned size : {16u, 32u, 48u, 128u, 256u, 512u}) {
        const std::string px = std::to_string(size);
        EXPECT_EQ(PngSize(Root("share/icons/hicolor/" + px + "x" + px + "/apps/planetee.png")),
                  std::make_pair(size, size))
            << px;
    }

    const fs::path entry = Root("share/applications/planetee.desktop");
    const std::string text = ReadFile(entry.string());
    EXPECT_NE(text.find("\nIcon=planetee\n"), std::string::npos) << text;
    // Only the end of the line is matched, since what precedes it depends on the install prefix.
    EXPECT_NE(text.find("/games/planetee\n"), std::string::npos) << text;
    std::string out;
    EXPECT_EQ(ChildProcess::Run({"desktop-file-validate", entry.string()}, {}, out), 0) << out;
    // The validator can print warnings and still exit with 0, so silence is required as well.
    EXPECT_TRUE(out.empty()) << out;
}

TEST_F(InstallTree, InstalledBinaryRunsFromItsTreeAndKeepsDataInTheUserFolder) {
    const fs::path home = s_dir / "home", elsewhere = s_dir / "elsewhere";
    fs::create_directories(home);
    fs::create_directories(elsewhere);
    // The shell takes the first word after its script as $0, here the folder to enter, and the
    // rest as the command. With exec the game replaces the shell, so the code is the game's own.
    std::string out;
    // Started from another folder, with no hint where its files are.
    const int code = ChildProcess::Run(
        {"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", elsewhere.string(), Root("games/planetee").string(), "--headless",
         "--no-render", "--max-seconds", "1"},
        {"HOME=" + home.string(), "XDG_DATA_HOME=", "PLANETEE_ASSETS=", "PLANETEE_DATA=", "SDL_VIDEODRIVER=dummy",
         "SDL_AUDIODRIVER=dummy"},
        out);
    ASSERT_EQ(code, 0) << out;
    EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
    const std::string share = Root("share/planetee").string();
    // The comma closes the path, so a longer one such as share/planetee/data does not match.
    EXPECT_NE(out.find("assets " + share + ","), std::string::npos) << out;
    EXPECT_NE(out.find("authored data " + share + "/data,"), std::string::npos) << out;
    // An empty XDG_DATA_HOME counts as unset, which leaves .local/share under the HOME given
    // above.
    EXPECT_TRUE(fs::is_regular_file(home / ".local/share/planetee/product.sav")) << out;
    // A file written relative to the working directory would show up here.
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

}  // namespace
