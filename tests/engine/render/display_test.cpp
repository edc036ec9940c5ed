/*
 * Checks how Display fits the 1080 x 1920 reference screen into outputs of other shapes, and what
 * a screenshot of the result contains. Each case opens a headless display of a given size, then
 * compares the viewport and the coordinate conversions, or renders a camera and reads the saved
 * PNG back. The display is one shared resource: each Open replaces the previous one, and the tests
 * close it at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <SDL_image.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {
bool OpenHeadless(int w, int h) {
    Display::Options o;
    o.headless = true;
    o.width = w;
    o.height = h;
    return Display::Open(o);
}
}  // namespace

TEST(DisplayTest, ReferenceScreenIsScaledToFitAndLetterboxed) {
    struct Case {
        int w, h;
        SDL_Rect viewport;
    };
    // The scale is the smaller of the two side ratios. For 1080 x 1080 that is 1080 / 1920 =
    // 0.5625, giving a width of 607.5, rounded to 608, and a left bar of (1080 - 608) / 2 = 236.
    // For 540 x 1200 it is 0.5, with bars of (1200 - 960) / 2 = 120.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},       // same aspect: no bars
        {1080, 1080, {236, 0, 608, 1080}},  // square: bars left and right
        {540, 1200, {0, 120, 540, 960}},    // taller: bars above and below
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(OpenHeadless(c.w, c.h));
        const SDL_Rect vp = Display::viewport();
        EXPECT_EQ(vp.x, c.viewport.x) << c.w << "x" << c.h;
        EXPECT_EQ(vp.y, c.viewport.y);
        EXPECT_EQ(vp.w, c.viewport.w);
        EXPECT_EQ(vp.h, c.viewport.h);
        // Corners of the reference screen land on the viewport's corners, and back.
        const Vector2 bottomRight = Display::ReferenceToOutput({1080.f, 1920.f});
        EXPECT_NEAR(bottomRight.x, static_cast<float>(vp.x + vp.w), 1.f);
        EXPECT_NEAR(bottomRight.y, static_cast<float>(vp.y + vp.h), 1.f);
        const Vector2 input = Display::WindowToReference({static_cast<float>(vp.x), static_cast<float>(vp.y)});
        // Viewport edges are whole pixels, and one output pixel can span about 1.8 reference
        // pixels, hence the wider tolerance.
        EXPECT_NEAR(input.x, 0.f, 2.f);
        EXPECT_NEAR(input.y, 0.f, 2.f);
        const Vector2 there = Display::ReferenceToWindow({300.f, 700.f});
        const Vector2 back = Display::WindowToReference(there);
        EXPECT_NEAR(back.x, 300.f, 1e-2f);
        EXPECT_NEAR(back.y, 700.f, 1e-2f);
    }
    Display::Close();
}

TEST(DisplayTest, ScreenshotIsAPngOfTheOutputSizeWithTheBarsBlack) {
    Runtime::Instance().Reset();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("planetee_render_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The first size has the reference aspect and no bars. The second scales by 900 / 1920, so the
    // image is about 506 wide with bars of some 47 pixels on each side, and column 2 lies inside
    // one.
    for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{600, 900}}) {
        ASSERT_TRUE(OpenHeadless(w, h));
        Camera* camera = GameObject::Create("cam")->AddComponent<Camera>();
        camera->backgroundColor = Color(0.f, 1.f, 0.f);
        RenderSystem::Instance().Render();
        const std::string path = (dir / ("shot_" + std::to_string(w) + ".png")).string();
        ASSERT_TRUE(Display::SaveScreenshot(path));
        SDL_Surface* png = IMG_Load(path.c_str());
        ASSERT_NE(png, nullptr);
        EXPECT_EQ(png->w, w);
        EXPECT_EQ(png->h, h);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
        const auto* px = static_cast<const Uint32*>(rgba->pixels);
        // The pitch is in bytes and may include padding; at four bytes per pixel this gives the
        // step between rows in pixels.
        const int stride = rgba->pitch / 4;
        EXPECT_EQ(px[(h / 2) * stride + w / 2] & 0xFFFFFFu, 0x00FF00u);  // the camera's background
        if (w == 600) {
            EXPECT_EQ(px[(h / 2) * stride + 2] & 0xFFFFFFu, 0u);  // a letterbox bar
        }
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(png);
        // Drops this round's camera, so the next round renders only its own.
        Runtime::Instance().Reset();
    }
    Display::Close();
    // With no display open there is nothing to capture, and the call reports that by returning
    // false.
    EXPECT_FALSE(Display::SaveScreenshot((dir / "closed.png").string()));
    std::filesystem::remove_all(dir);
}
