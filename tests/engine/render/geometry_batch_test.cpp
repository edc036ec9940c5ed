#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/Display.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {
constexpr uint32_t kQuadrant[4] = {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFF00u};

// A size x size texture whose four quadrants have the colours above (top left, top right,
// bottom left, bottom right), so a wrong texel lookup shows as a wrong colour.
std::shared_ptr<Texture> Quadrants(int size) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int q = 0; q < 4; ++q) {
        const SDL_Rect r{(q % 2) * size / 2, (q / 2) * size / 2, size / 2, size / 2};
        SDL_FillRect(s, &r, 0xFF000000u | kQuadrant[q]);
    }
    return Texture::FromSurface(s, "quadrants");
}

uint32_t PixelAt(int x, int y) {
    SDL_Rect r{x, y, 1, 1};
    uint32_t argb = 0;
    SDL_RenderReadPixels(Display::renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &argb, 4);
    return argb & 0xFFFFFFu;
}

class GeometryBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Display::Options options;
        options.headless = true;
        options.width = 1080;
        options.height = 1920;
        ASSERT_TRUE(Display::Open(options));
    }
    void TearDown() override { Display::Close(); }
};
}  // namespace

// Large textured quads, rotated and partly off screen, at the full reference size: every pixel
// well inside a quadrant of the quad shows that quadrant's colour (no triangle dropped or cut,
// no texel fetched from the wrong place).
TEST_F(GeometryBatchTest, LargeRotatedQuadsAreCoveredWithTheRightTexels) {
    struct Case {
        const char* what;
        float cx, cy, half, degrees;
        int textureSize;
        bool repeating;
    };
    const Case cases[] = {
        {"on screen", 540.f, 960.f, 500.f, 30.f, 512, false},
        {"past the right edge", 900.f, 500.f, 700.f, 20.f, 1024, false},
        {"covering the view", 540.f, 960.f, 1500.f, 10.f, 256, false},
        {"only its far corner on screen", -250.f, -300.f, 1500.f, 15.f, 1024, false},
        {"repeating path", 540.f, 960.f, 800.f, -25.f, 512, true},
    };
    for (const Case& c : cases) {
        SDL_SetRenderDrawColor(Display::renderer(), 0, 0, 0, 255);
        SDL_RenderClear(Display::renderer());
        auto texture = Quadrants(c.textureSize);
        const float cs = std::cos(c.degrees * 3.14159265f / 180.f), sn = std::sin(c.degrees * 3.14159265f / 180.f);
        // Quad point for texture coordinates (u, v) in [0, 1].
        auto at = [&](float u, float v) {
            const float lx = (u * 2.f - 1.f) * c.half, ly = (v * 2.f - 1.f) * c.half;
            return SDL_FPoint{c.cx + lx * cs - ly * sn, c.cy + lx * sn + ly * cs};
        };
        RenderVertex vertices[4];
        const float corners[4][2] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
        for (int i = 0; i < 4; ++i) {
            const SDL_FPoint p = at(corners[i][0], corners[i][1]);
            vertices[i] = RenderVertex{p.x, p.y, Color::white(), corners[i][0], corners[i][1]};
        }
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        GeometryBatch batch;
        batch.Begin(Display::renderer(), SDL_Rect{0, 0, 1080, 1920});
        if (c.repeating)
            batch.AddRepeatingTriangles(texture->sdlTexture(), GeometryBatch::Blend::Alpha, vertices, 4, indices, 6);
        else
            batch.AddTriangles(texture->sdlTexture(), GeometryBatch::Blend::Alpha, vertices, 4, indices, 6);
        batch.End();

        int checked = 0;
        for (int gy = 0; gy < 16; ++gy) {
            for (int gx = 0; gx < 16; ++gx) {
                // Sample centres of a 16 x 16 grid over the texture, away from quadrant borders.
                const float u = (gx + 0.5f) / 16.f, v = (gy + 0.5f) / 16.f;
                const SDL_FPoint p = at(u, v);
                const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
                if (x < 0 || y < 0 || x >= 1080 || y >= 1920) continue;
                const uint32_t expected = kQuadrant[(u < 0.5f ? 0 : 1) + (v < 0.5f ? 0 : 2)];
                EXPECT_EQ(PixelAt(x, y), expected) << c.what << " at texture (" << u << ", " << v << ")";
                ++checked;
            }
        }
        EXPECT_GT(checked, 40) << c.what;
    }
}

// Upright quads that meet at a fractional coordinate (nine-slice pieces, tiles) leave no
// uncovered column or row between them, whichever way the rasterizer draws them.
TEST_F(GeometryBatchTest, AdjacentUprightQuadsMeetWithoutASeam) {
    struct Case {
        const char* what;
        float edges[4];  // left, first seam, second seam, right (the same values vertically)
    };
    const Case cases[] = {
        {"fractional seams", {10.6f, 31.2f, 60.5f, 90.7f}},
        {"widths rounding down", {100.9f, 120.8f, 140.7f, 160.6f}},
        {"large coordinates", {700.55f, 901.45f, 1003.35f, 1079.25f}},
    };
    auto texture = Texture::Solid(64, 64, SDL_Color{255, 255, 255, 255});
    for (const Case& c : cases) {
        SDL_SetRenderDrawColor(Display::renderer(), 0, 0, 0, 255);
        SDL_RenderClear(Display::renderer());
        GeometryBatch batch;
        batch.Begin(Display::renderer(), SDL_Rect{0, 0, 1080, 1920});
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                const float x0 = c.edges[x], x1 = c.edges[x + 1], y0 = c.edges[y], y1 = c.edges[y + 1];
                const RenderVertex quad[4] = {{x0, y0, Color::white(), 0.f, 0.f},
                                              {x1, y0, Color::white(), 1.f, 0.f},
                                              {x1, y1, Color::white(), 1.f, 1.f},
                                              {x0, y1, Color::white(), 0.f, 1.f}};
                const int indices[6] = {0, 1, 2, 0, 2, 3};
                batch.AddTriangles(texture->sdlTexture(), GeometryBatch::Blend::Alpha, quad, 4, indices, 6);
            }
        }
        batch.End();
        const int first = static_cast<int>(c.edges[0]) + 1, last = static_cast<int>(c.edges[3]) - 1;
        for (int p = first; p < last; ++p) {
            EXPECT_EQ(PixelAt(p, (first + last) / 2), 0xFFFFFFu) << c.what << ": column " << p;
            EXPECT_EQ(PixelAt((first + last) / 2, p), 0xFFFFFFu) << c.what << ": row " << p;
        }
    }
}
