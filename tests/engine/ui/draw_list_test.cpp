// The interface's triangles through the software renderer: a turned image much larger than the
// screen (a sun-burst scaled up behind a reward) is drawn whole instead of crashing the
// rasterizer, whose 32-bit setup overflows on triangles a few thousand pixels across.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "engine/ui/UIDrawList.h"

using namespace engine;

namespace {

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(target, nullptr);
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr);
        SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(image, nullptr, 0xFF00C000u);
        texture = SDL_CreateTextureFromSurface(renderer, image);
        SDL_FreeSurface(image);
    }
    void TearDown() override {
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    uint32_t PixelAt(int x, int y) const {
        return static_cast<const uint32_t*>(target->pixels)[y * target->pitch / 4 + x] & 0xFFFFFFu;
    }
    // The texture on a square of half-side `half` around `centre`, turned by `degrees`.
    void DrawTurned(Vector2 centre, float half, float degrees) {
        const float a = degrees * 3.14159265f / 180.f, c = std::cos(a), s = std::sin(a);
        auto corner = [&](float x, float y, float u, float v) {
            return UIDrawList::Vertex{{centre.x + x * c - y * s, centre.y + x * s + y * c}, {u, v}, Color::white()};
        };
        UIDrawList list;
        list.AddQuad(texture, {{corner(-half, half, 0.f, 1.f), corner(-half, -half, 0.f, 0.f),
                               corner(half, -half, 1.f, 0.f), corner(half, half, 1.f, 1.f)}});
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        list.Flush(renderer);
        SDL_RenderFlush(renderer);
    }
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
};

TEST_F(DrawListTest, ATurnedImageFarLargerThanTheScreenCoversIt) {
    struct Case {
        float half, degrees;
    };
    for (const Case c : {Case{1400.f, 10.f}, {1000.f, 45.f}, {1600.f, 0.5f}}) {
        SCOPED_TRACE(c.half);
        DrawTurned({270.f, 480.f}, c.half, c.degrees);
        for (const auto& [x, y] : {std::pair{0, 0}, {539, 0}, {270, 480}, {0, 959}, {539, 959}})
            EXPECT_EQ(PixelAt(x, y), 0x00C000u) << x << "," << y;
    }
}

TEST_F(DrawListTest, ASmallTurnedImageStaysWhereItIs) {
    DrawTurned({270.f, 480.f}, 60.f, 30.f);
    EXPECT_EQ(PixelAt(270, 480), 0x00C000u);
    EXPECT_EQ(PixelAt(270, 400), 0u) << "outside the turned square";
    EXPECT_EQ(PixelAt(10, 10), 0u);
}

}  // namespace
