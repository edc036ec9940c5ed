// Grey copies for the greyscale material: made from the source's pixels, holding only the
// renderer's copy once drawn, forgotten when not drawn for a while and made again on request.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/Display.h"
#include "engine/render/Texture.h"
#include "engine/ui/GreyTextures.h"

using namespace engine;

namespace {

class GreyTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Instance().Reset();
        GreyTextures::Clear();
        Display::Options options;
        options.headless = true;
        ASSERT_TRUE(Display::Open(options));
    }
    void TearDown() override {
        // Cached copies and the scene go while the renderer is still open, because SDL frees a
        // renderer's textures along with it.
        GreyTextures::Clear();
        Runtime::Instance().Reset();
        Display::Close();
    }
};

TEST_F(GreyTextureTest, CopiesKeepOnlyTheRendererPixelsAndGoWhenIdle) {
    const auto source = Texture::Solid(100, 50, SDL_Color{255, 0, 0, 255});
    // Makes the source's own renderer copy before the baseline is read, so the later difference
    // counts the grey copy alone: 100 x 50 x 4 = 20000 bytes.
    ASSERT_NE(source->sdlTexture(), nullptr);
    const size_t before = Texture::residentBytes();
    const size_t copyBytes = 100u * 50u * 4u;

    // Watches the copy without owning it: after the inner scope ends, the cache is what keeps it
    // alive.
    std::weak_ptr<Texture> first;
    {
        const auto grey = GreyTextures::Of(source);
        ASSERT_NE(grey, source);
        first = grey;
        EXPECT_EQ(GreyTextures::Of(source), grey);
        ASSERT_NE(grey->surface(), nullptr);
        EXPECT_EQ(grey->surface()->w, 100);
        // Must be read before sdlTexture(), which drops the surface. 0.299 x 255 is about 76, or
        // 0x4C.
        EXPECT_EQ(static_cast<const uint32_t*>(grey->surface()->pixels)[0], 0xFF4C4C4Cu);  // the red's luma
        ASSERT_NE(grey->sdlTexture(), nullptr);
        EXPECT_EQ(grey->surface(), nullptr) << "drawn, the copy keeps only the renderer's pixels";
        EXPECT_EQ(Texture::residentBytes() - before, copyBytes);
    }
    EXPECT_FALSE(first.expired());

    // 25 frames of 0.1 s make 2.5 s without use, past the 2 s limit passed to ReleaseIdle.
    for (int i = 0; i < 25; ++i) Runtime::Instance().Frame(0.1);
    GreyTextures::ReleaseIdle(2.0);
    EXPECT_EQ(GreyTextures::size(), 0u);
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(Texture::residentBytes(), before);

    const auto again = GreyTextures::Of(source);
    ASSERT_NE(again, source);
    EXPECT_NE(again->sdlTexture(), nullptr);
}

}  // namespace
