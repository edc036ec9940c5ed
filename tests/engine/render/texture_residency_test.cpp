// Images from files: the size comes from the header at load, the pixels on first draw; once
// idle they are given back and decoded again when drawn.
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "RenderFixture.h"
#include "engine/core/LateFiles.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {
// Gives each test a real PNG on disk, which must last as long as the test because a released
// texture is decoded from it again.
class TextureResidencyTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The process id keeps test processes running side by side from sharing a file.
        path = (std::filesystem::temp_directory_path() / ("residency_" + std::to_string(::getpid()) + ".png")).string();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 60, 40, 32, SDL_PIXELFORMAT_ARGB8888);
        // (20, 200, 40) is 0x14C828, the pixel value expected after drawing.
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 20, 200, 40, 255));
        ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
        SDL_FreeSurface(s);
    }
    void TearDown() override {
        RenderFixture::TearDown();
        std::filesystem::remove(path);
    }
    // The frame moves time on and the render uses whatever is visible, so a hidden texture grows
    // idle with each call.
    static void Draw(double seconds = 0.1) {
        Runtime::Instance().Frame(seconds);
        RenderSystem::Instance().Render();
    }
    std::string path;
};
}  // namespace

TEST_F(TextureResidencyTest, PixelsComeOnFirstDrawAndGoWhenIdle) {
    // Other textures may be resident already, so sizes are compared with this starting value.
    const size_t before = Texture::residentBytes();
    std::shared_ptr<Texture> texture = Texture::Load(path);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 60);
    EXPECT_EQ(texture->height(), 40);
    EXPECT_TRUE(texture->reloadable());
    EXPECT_FALSE(texture->resident());

    GameObject* go = GameObject::Create("image");
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Create(texture, {0.5f, 0.5f}, 60.f);  // one unit wide
    Draw();
    EXPECT_TRUE(texture->resident());
    EXPECT_EQ(PixelAt({0.f, 0.f}), 0x14C828u);
    // Only the renderer's copy is kept.
    EXPECT_EQ(Texture::residentBytes() - before, 60u * 40u * 4u);

    // 25 draws of 0.1 seconds leave the texture unused for about 2.5 seconds, past the limit of
    // 2.0 given to ReleaseIdle.
    go->SetActive(false);
    for (int i = 0; i < 25; ++i) Draw();
    Texture::ReleaseIdle(2.0);
    EXPECT_FALSE(texture->resident());
    EXPECT_EQ(Texture::residentBytes(), before);

    go->SetActive(true);
    // Nothing reloads the texture by hand: drawing it is enough to bring the pixels back.
    Draw();
    EXPECT_TRUE(texture->resident());
    EXPECT_EQ(PixelAt({0.f, 0.f}), 0x14C828u);
    ASSERT_NE(texture->surface(), nullptr);  // the CPU copy, decoded again on request
    EXPECT_EQ(texture->surface()->w, 60);
}

TEST_F(TextureResidencyTest, MissingOrForeignFilesFailAtLoad) {
    EXPECT_EQ(Texture::Load(path + ".missing"), nullptr);
    const std::string text = path + ".txt";
    {
        std::FILE* f = std::fopen(text.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fputs("not an image", f);
        std::fclose(f);
    }
    EXPECT_EQ(Texture::Load(text), nullptr);
    std::filesystem::remove(text);
}

// The renderer's copy of an image from a file is made at the size the output draws it: at
// 540 x 960 (half the reference screen) a large image drawn at up to half size keeps a quarter
// of its pixels; drawn larger it is made again whole. Its own size never changes.
TEST_F(TextureResidencyTest, RendererCopyIsMadeAtTheDrawnSize) {
    const std::string big = path + ".big.png";
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 128, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 20, 200, 40, 255));
    ASSERT_EQ(IMG_SavePNG(s, big.c_str()), 0);
    SDL_FreeSurface(s);
    ASSERT_FLOAT_EQ(Display::referenceScale(), 0.5f);
    const size_t before = Texture::residentBytes();
    std::shared_ptr<Texture> texture = Texture::Load(big);
    ASSERT_TRUE(texture);
    struct Step {
        float drawnScale;
        int width, height;  // of the renderer's copy
    } steps[] = {{0.2f, 128, 64}, {0.5f, 128, 64}, {0.8f, 256, 128}, {0.3f, 256, 128}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.drawnScale);
        SDL_Texture* sdl = texture->sdlTexture(step.drawnScale);
        ASSERT_NE(sdl, nullptr);
        int w = 0, h = 0;
        SDL_QueryTexture(sdl, nullptr, nullptr, &w, &h);
        EXPECT_EQ(w, step.width);
        EXPECT_EQ(h, step.height);
        EXPECT_EQ(texture->width(), 256);
        EXPECT_EQ(texture->height(), 128);
        EXPECT_EQ(Texture::residentBytes() - before, static_cast<size_t>(step.width * step.height * 4));
    }
    texture->Release();
    EXPECT_EQ(Texture::residentBytes(), before);

    // A sprite drawn small takes the small copy and still shows its colour.
    GameObject* go = GameObject::Create("image");
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Create(texture, {0.5f, 0.5f}, 512.f);  // half a unit wide
    Draw();
    EXPECT_EQ(PixelAt({0.f, 0.f}), 0x14C828u);
    EXPECT_EQ(Texture::residentBytes() - before, 128u * 64u * 4u);
    go->SetActive(false);
    std::filesystem::remove(big);
}

// One image drawn small and then large in the same frame: the small copy the frame's first
// draw used stays valid until the frame is drawn, so both show.
TEST_F(TextureResidencyTest, ACopyMadeAgainMidFrameLeavesTheFrameWhole) {
    const std::string big = path + ".twice.png";
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 20, 200, 40, 255));
    ASSERT_EQ(IMG_SavePNG(s, big.c_str()), 0);
    SDL_FreeSurface(s);
    std::shared_ptr<Texture> texture = Texture::Load(big);
    ASSERT_TRUE(texture);
    GameObject* small = GameObject::Create("small");
    small->transform()->SetPosition({-1.5f, 3.f, 0.f});
    small->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(texture, {0.5f, 0.5f}, 512.f);
    GameObject* large = GameObject::Create("large");
    large->transform()->SetPosition({0.f, -2.f, 0.f});
    large->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(texture, {0.5f, 0.5f}, 100.f);
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        Draw();
        EXPECT_EQ(PixelAt({-1.5f, 3.f}), 0x14C828u);
        EXPECT_EQ(PixelAt({0.f, -2.f}), 0x14C828u);
    }
    std::filesystem::remove(big);
}

// An image announced as arriving later (the web build's background download) has its announced
// size at load; drawing it before it arrives draws nothing, fails nothing and asks the frame loop
// to wait; once the file is there it is drawn. A file that is neither there nor announced fails.
TEST_F(TextureResidencyTest, AnImageOnItsWayHasItsSizeAndWaitsForItsPixels) {
    const std::string late = path + ".late.png";
    EXPECT_EQ(Texture::Load(late), nullptr);
    LateFiles::Announce(late, 60, 40);
    std::shared_ptr<Texture> texture = Texture::Load(late);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 60);
    EXPECT_EQ(texture->height(), 40);

    GameObject* go = GameObject::Create("image");
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Create(texture, {0.5f, 0.5f}, 60.f);
    LateFiles::TakeWanted();
    Draw();
    EXPECT_TRUE(LateFiles::TakeWanted());
    EXPECT_FALSE(texture->resident());
    EXPECT_NE(PixelAt({0.f, 0.f}), 0x14C828u);

    std::filesystem::copy_file(path, late);
    LateFiles::Arrived(late);
    Draw();
    EXPECT_FALSE(LateFiles::TakeWanted());
    EXPECT_TRUE(texture->resident());
    EXPECT_EQ(PixelAt({0.f, 0.f}), 0x14C828u);
    std::filesystem::remove(late);
    LateFiles::Clear();
}
