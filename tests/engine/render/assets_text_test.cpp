/*
 * Covers two stages of getting images ready: sprites loaded from a JSON manifest, and text lines
 * rendered into textures that a cache hands out again. The asset tests write small PNGs and
 * manifests to a temporary folder and need no display, while the text tests draw on the headless
 * one from RenderFixture. The sprite registry, the text cache and the log counters outlive a
 * single test, so tests clear the first two before use, compare counters with a earlier reading
 * and set changed cache limits back.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Assets.h"
#include "engine/render/Font.h"
#include "engine/render/TextCache.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {
// The name depends only on the process, so both asset tests get the same folder; each deletes it
// at its end to leave nothing for the other.
std::filesystem::path TempDir() {
    const auto dir = std::filesystem::temp_directory_path() / ("planetee_render_assets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

void WritePng(const std::filesystem::path& path, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFF336699u);
    IMG_SavePNG(s, path.string().c_str());
    SDL_FreeSurface(s);
}
}  // namespace

TEST(AssetsTest, ManifestGivesSpritesWithPivotScaleAndBorders) {
    Assets::Clear();
    const auto dir = TempDir();
    WritePng(dir / "ball.png", 60, 60);
    WritePng(dir / "panel.png", 90, 30);
    // The two entries differ on purpose: one names its image with "file", the other with "output",
    // and the second leaves out pivot and scale to show the defaults, the centre and 100. No
    // ball.svg exists, so "source" must not be needed for loading.
    std::ofstream(dir / "manifest.json") << R"({"sprites": [
        {"name": "ball", "source": "ball.svg", "file": "ball.png", "pivot": [0.5, 0.25], "pixelsPerUnit": 200},
        {"name": "panel", "output": "panel.png", "border": {"left": 10, "bottom": 5, "right": 12, "top": 6}}]})";
    ASSERT_TRUE(Assets::LoadManifest((dir / "manifest.json").string()));
    const auto ball = Assets::GetSprite("ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->pivot(), (Vector2{0.5f, 0.25f}));
    // 60 pixels at 200 pixels per unit make 60 / 200 = 0.3 units.
    EXPECT_FLOAT_EQ(ball->size().x, 0.3f);
    const auto panel = Assets::GetSprite("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->pixelsPerUnit(), 100.f);
    EXPECT_FLOAT_EQ(panel->border().right, 12.f);
    EXPECT_EQ(panel->pivot(), (Vector2{0.5f, 0.5f}));
    std::filesystem::remove_all(dir);
}

TEST(AssetsTest, MissingFilesAndNamesAreReportedByName) {
    Assets::Clear();
    const auto dir = TempDir();
    WritePng(dir / "tree.png", 8, 8);
    // Here the root is a bare array instead of an object with "sprites", and that form is read as
    // well.
    std::ofstream(dir / "broken.json") << R"([{"name": "tree"}, {"name": "cloud", "file": "cloud_missing.png"},
        {"name": "odd", "pivot": ["x", "y"]}])";
    const int errors = Log::CountOf(Log::Level::Error);
    // One bad entry makes the result false, yet the good ones stay loaded, as "tree" shows below.
    EXPECT_FALSE(Assets::LoadManifest((dir / "broken.json").string()));
    EXPECT_GE(Log::CountOf(Log::Level::Error), errors + 2);  // the missing file and the bad entry
    EXPECT_TRUE(Assets::HasSprite("tree"));                  // name + ".png" by default
    EXPECT_FALSE(Assets::HasSprite("cloud"));
    const int before = Log::CountOf(Log::Level::Error);
    EXPECT_EQ(Assets::GetSprite("cloud"), nullptr);
    EXPECT_EQ(Assets::GetSprite("cloud"), nullptr);
    EXPECT_EQ(Log::CountOf(Log::Level::Error), before + 1);  // reported once
    EXPECT_FALSE(Assets::LoadManifest((dir / "absent.json").string()));
    Assets::Clear();
    std::filesystem::remove_all(dir);
}

using TextTest = RenderFixture;

TEST_F(TextTest, LinesAreRenderedOnceMeasuredAndTintedWhenDrawn) {
    const auto font = Font::Get(64);
    ASSERT_NE(font, nullptr) << Font::DefaultPath();
    TextCache& cache = TextCache::Instance();
    cache.Clear();
    const auto texture = cache.Get(*font, "Perfect! é");
    ASSERT_NE(texture, nullptr);
    const Vector2 size = cache.Measure(*font, "Perfect! é");
    EXPECT_EQ(texture->width(), static_cast<int>(size.x));
    EXPECT_EQ(texture->height(), static_cast<int>(size.y));
    // Getting the same texture back proves the line was not rendered a second time, and the size
    // of 1 that Measure added no entry.
    EXPECT_EQ(cache.Get(*font, "Perfect! é"), texture);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.Get(*font, ""), nullptr);
    // An empty line still has a height, so it can take up room in a layout.
    EXPECT_GT(cache.Measure(*font, "").y, 0.f);
    // A solid block glyph drawn in a colour shows that colour.
    RenderSystem::Instance().Render();
    // Uses the measured size, so the texture is drawn unscaled and solid glyph parts keep their
    // full colour.
    const SDL_FRect dst{100.f, 100.f, size.x, size.y};
    ASSERT_TRUE(cache.Draw(Display::renderer(), *font, "Perfect! é", Color(1.f, 0.5f, 0.f), dst));
    bool tinted = false;
    // Glyph edges blend with the black background, so the scan looks for one fully covered pixel.
    // The tint (1, 0.5, 0) becomes FF, 80, 00, as 0.5 * 255 = 127.5 rounds up to 128.
    for (int x = 100; x < 100 + static_cast<int>(size.x) && !tinted; ++x)
        for (int y = 100; y < 100 + static_cast<int>(size.y) && !tinted; ++y) tinted = PixelAtOutput(x, y) == 0xFF8000u;
    EXPECT_TRUE(tinted);
    cache.capacity = 4;
    for (int i = 0; i < 10; ++i) cache.Get(*font, std::to_string(i));
    EXPECT_LE(cache.size(), 4u);
    // The cache is a singleton, so a limit of 4 would carry over into later tests.
    cache.capacity = 512;
}

// A drawn line keeps only the renderer's copy of its pixels, and the cache stays within its
// bytes however many different lines pass through it.
TEST_F(TextTest, LinesKeepOneCopyAndTheCacheIsBoundedByBytes) {
    const auto font = Font::Get(64);
    ASSERT_NE(font, nullptr);
    TextCache& cache = TextCache::Instance();
    cache.Clear();
    // Other textures may already be resident, so only the growth from here is checked.
    const size_t before = Texture::residentBytes();
    const auto line = cache.Get(*font, "1,234 ft");
    ASSERT_NE(line, nullptr);
    // Four bytes per pixel.
    const size_t pixels = static_cast<size_t>(line->width()) * static_cast<size_t>(line->height()) * 4u;
    EXPECT_EQ(Texture::residentBytes() - before, pixels);  // the rendered line, not yet drawn
    EXPECT_EQ(cache.bytes(), pixels);
    ASSERT_NE(line->sdlTexture(), nullptr);
    EXPECT_EQ(Texture::residentBytes() - before, pixels) << "uploaded, the line drops its own copy";
    // Uploading must not cost the line its place in the cache.
    EXPECT_EQ(cache.Get(*font, "1,234 ft"), line);

    cache.capacityBytes = pixels * 6;
    for (int i = 0; i < 200; ++i) cache.Get(*font, std::to_string(1000 + i) + " ft");
    // Allows one line of the measured size above the budget, seven in all, which is still far
    // below the 200 lines requested.
    EXPECT_LE(cache.bytes(), pixels * 6 + pixels);
    // Eviction has to trim the cache, not empty it down to the newest line.
    EXPECT_GT(cache.size(), 1u);
    // Back to 4 MiB (4 * 1,048,576 bytes) for whoever uses the shared cache next.
    cache.capacityBytes = 4u << 20;
    cache.Clear();
    EXPECT_EQ(cache.bytes(), 0u);
}
