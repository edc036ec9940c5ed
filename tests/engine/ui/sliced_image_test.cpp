// Nine-sliced images drawn through the software renderer at half the reference size.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Display.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

uint32_t PixelAt(int x, int y) {
    SDL_Rect r{x, y, 1, 1};
    uint32_t argb = 0;
    SDL_RenderSetClipRect(Display::renderer(), nullptr);
    SDL_RenderReadPixels(Display::renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &argb, 4);
    return argb & 0xFFFFFFu;
}

class SlicedImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Instance().Reset();
        Display::Options options;
        options.headless = true;
        ASSERT_TRUE(Display::Open(options));
        canvas = Canvas::Create("Canvas");
    }
    void TearDown() override {
        Runtime::Instance().Reset();
        Display::Close();
    }
    Canvas* canvas = nullptr;
};

}  // namespace

// The pieces of a sliced image cover its whole rectangle: a middle band with no height or width
// (borders as large as the rectangle, or shrunk to fit it) leaves no line of the background.
TEST_F(SlicedImageTest, PiecesCoverTheRectangleWhenTheMiddleBandIsEmpty) {
    struct Case {
        const char* what;
        Vector2 size;  // canvas units (twice the output pixels)
    };
    const Case cases[] = {
        {"borders shrunk to a short pill", {330.f, 110.f}},
        {"height equal to the borders", {400.f, 120.f}},
        {"width equal to the borders", {120.f, 400.f}},
        {"both shrunk", {90.f, 70.f}},
        {"a thin middle band", {300.f, 121.f}},
    };
    auto sprite = Sprite::Create(Texture::Solid(192, 192, SDL_Color{255, 255, 255, 255}), SDL_Rect{0, 0, 192, 192},
                                 {0.5f, 0.5f}, 1.f, SpriteBorder{60.f, 60.f, 60.f, 60.f});
    for (const Case& c : cases)
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(c.what);
        // Centres at fractions of an output pixel.
        const Vector2 centre{300.f + 0.3f * static_cast<float>(k), 1000.f + 0.35f * static_cast<float>(k)};
        RectTransform* rt = RectTransform::Create("Pill", canvas->rectTransform());
        rt->SetAnchors({0.f, 0.f}, {0.f, 0.f});
        rt->SetSizeDelta(c.size);
        rt->SetAnchoredPosition(centre);
        auto* image = rt->gameObject()->AddComponent<Image>();
        image->SetSprite(sprite);
        image->type = Image::Type::Sliced;
        SDL_SetRenderDrawColor(Display::renderer(), 0, 0, 0, 255);
        SDL_RenderClear(Display::renderer());
        canvas->Draw(Display::renderer());
        // Output pixels strictly inside the rectangle (canvas y up, output y down, half scale).
        const float left = (centre.x - c.size.x * 0.5f) * 0.5f, right = (centre.x + c.size.x * 0.5f) * 0.5f;
        const float top = (1920.f - centre.y - c.size.y * 0.5f) * 0.5f;
        const float bottom = (1920.f - centre.y + c.size.y * 0.5f) * 0.5f;
        const int x0 = static_cast<int>(std::ceil(left)) + 1, x1 = static_cast<int>(std::floor(right)) - 1;
        const int y0 = static_cast<int>(std::ceil(top)) + 1, y1 = static_cast<int>(std::floor(bottom)) - 1;
        int holes = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) holes += PixelAt(x, y) != 0xFFFFFFu ? 1 : 0;
        EXPECT_EQ(holes, 0) << "background pixels inside " << x0 << ".." << x1 << " x " << y0 << ".." << y1;
        rt->gameObject()->SetActive(false);
    }
}

// A progress bar's fill of a bordered sprite keeps the sprite's ends at their own width and stops
// at the filled share: the sprite is not stretched over the whole bar and cut.
TEST_F(SlicedImageTest, ASlicedFillKeepsItsEndsAtEveryAmount) {
    // 96 x 48 sprite: 24-pixel red ends, a white middle.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 96, 48, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
    SDL_Rect middle{24, 0, 48, 48};
    SDL_FillRect(surface, &middle, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
    auto sprite = Sprite::Create(Texture::FromSurface(surface, "bar"), SDL_Rect{0, 0, 96, 48}, {0.5f, 0.5f}, 1.f,
                                 SpriteBorder{24.f, 0.f, 24.f, 0.f});  // the texture owns the surface now
    for (float amount : {1.f, 0.5f}) {
        SCOPED_TRACE(amount);
        // An 800 x 48 bar from canvas x 100, its output pixels at half scale.
        RectTransform* rt = RectTransform::Create("Bar", canvas->rectTransform());
        rt->SetAnchors({0.f, 0.f}, {0.f, 0.f});
        rt->SetPivot({0.f, 0.5f});
        rt->SetSizeDelta({800.f, 48.f});
        rt->SetAnchoredPosition({100.f, 1000.f});
        auto* image = rt->gameObject()->AddComponent<Image>();
        image->SetSprite(sprite);
        image->type = Image::Type::Filled;
        image->fillSliced = true;
        image->SetFillAmount(amount);
        SDL_SetRenderDrawColor(Display::renderer(), 0, 0, 0, 255);
        SDL_RenderClear(Display::renderer());
        canvas->Draw(Display::renderer());
        const int y = (1920 - 1000) / 2;
        const int left = 100 / 2, end = static_cast<int>((100.f + 800.f * amount) / 2.f);
        // Ends 24 canvas units wide (12 output pixels), white between them, nothing past the fill.
        EXPECT_EQ(PixelAt(left + 6, y), 0xFF0000u);
        EXPECT_EQ(PixelAt(left + 20, y), 0xFFFFFFu);
        EXPECT_EQ(PixelAt(end - 20, y), 0xFFFFFFu);
        EXPECT_EQ(PixelAt(end - 6, y), 0xFF0000u);
        EXPECT_EQ(PixelAt(end + 6, y), 0x000000u);
        rt->gameObject()->SetActive(false);
    }
}
