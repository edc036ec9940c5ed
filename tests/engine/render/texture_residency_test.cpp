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
class TextureResidencyTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        path = (std::filesystem::temp_directory_path() / ("residency_" + std::to_string(::getpid()) + ".png")).string();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 60, 40, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 20, 200, 40, 255));
        ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
        SDL_FreeSurface(s);
    }
    void TearDown() override {
        RenderFixture::TearDown();
        std::filesystem::remove(path);
    }
    static void Draw(double seconds = 0.1) {
        Runtime::Instance().Frame(seconds);
        RenderSystem::Instance().Render();
    }
    std::string path;
};
}  // namespace

TEST_F(TextureResidencyTest, PixelsComeOnFirstDrawAndGoWhenIdle) {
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

    go->SetActive(false);
    for (int i = 0; i < 25; ++i) Draw();
    Texture::ReleaseIdle(2.0);
    EXPECT_FALSE(texture->resident());
    EXPECT_EQ(Texture::residentBytes(), before);

    go->SetActive(true);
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
