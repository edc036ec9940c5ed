/*
 * Draws small scenes of flat-coloured sprites and meshes through RenderSystem and reads single
 * pixels back to check sorting, blending, transforms, culling, texture repeat and overlays. The
 * tests build their objects, call Render and then sample the output, so a property changed
 * afterwards shows only after another Render. Square supplies the sprites, and the sample points
 * are picked just inside or outside the edges that its size gives. Colours compare as 0xRRGGBB,
 * without alpha.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {
constexpr uint32_t kRed = 0xFF0000u;
constexpr uint32_t kBlue = 0x0000FFu;

// 100 pixels at 100 pixels per unit, with a centred pivot, give a one-unit square reaching 0.5 to
// each side of position.
SpriteRenderer* Square(const char* name, SDL_Color color, Vector3 position) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Create(Texture::Solid(100, 100, color), {0.5f, 0.5f}, 100.f);
    return r;
}
}  // namespace

using DrawTest = RenderFixture;

TEST_F(DrawTest, OverlapShowsTheRendererLaterInDrawOrder) {
    struct Case {
        const char* what;
        const char* layerA;
        int orderA;
        float zA;
        const char* layerB;
        int orderB;
        float zB;
        uint32_t expected;
    };
    // a is red and created first in each row, so where red is expected, creation order alone would
    // have given blue.
    const Case cases[] = {
        {"creation order breaks ties", "Default", 0, 0.f, "Default", 0, 0.f, kBlue},
        {"higher order on top", "Default", 1, 0.f, "Default", 0, 0.f, kRed},
        {"layer beats order", "Foreground", -5, 0.f, "World", 9, 0.f, kRed},
        {"nearer (smaller z) on top", "Default", 0, -1.f, "Default", 0, 0.f, kRed},
        {"order beats depth", "Default", 0, -1.f, "Default", 1, 0.f, kBlue},
    };
    for (const Case& c : cases) {
        SpriteRenderer* a = Square("a", {255, 0, 0, 255}, {0.f, 0.f, c.zA});
        SpriteRenderer* b = Square("b", {0, 0, 255, 255}, {0.5f, 0.f, c.zB});
        a->SetSortingLayerName(c.layerA);
        a->sortingOrder = c.orderA;
        b->SetSortingLayerName(c.layerB);
        b->sortingOrder = c.orderB;
        RenderSystem::Instance().Render();
        // a covers x -0.5 to 0.5 and b covers 0 to 1, so 0.25 lies in the overlap; -0.4 and 0.9
        // lie in one square only and show that both were drawn.
        EXPECT_EQ(PixelAt({0.25f, 0.f}), c.expected) << c.what;
        EXPECT_EQ(PixelAt({-0.4f, 0.f}), kRed) << c.what;
        EXPECT_EQ(PixelAt({0.9f, 0.f}), kBlue) << c.what;
        // Left alive, this case's squares would still cover the sample points of the next.
        Object::Destroy(a->gameObject());
        Object::Destroy(b->gameObject());
    }
}

// An opaque sprite overwrites what lies below it, its own alpha included; a blended one mixes.
TEST_F(DrawTest, OpaqueSpritesOverwriteInsteadOfBlending) {
    SpriteRenderer* below = Square("below", {255, 0, 0, 255}, {0.f, 0.f, 0.f});
    for (auto blend : {GeometryBatch::Blend::Opaque, GeometryBatch::Blend::Alpha}) {
        // Alpha 128 tells the modes apart: blending leaves 255 * (1 - 128/255) = 127 of the red
        // below, overwriting leaves 0.
        SpriteRenderer* top = Square("top", {0, 0, 255, 128}, {0.f, 0.f, 0.f});
        top->sortingOrder = below->sortingOrder + 1;
        top->blend = blend;
        RenderSystem::Instance().Render();
        const uint32_t pixel = PixelAt({0.f, 0.f});
        const bool opaque = blend == GeometryBatch::Blend::Opaque;
        EXPECT_EQ((pixel >> 16) & 0xFF, opaque ? 0u : 127u) << "red below, opaque " << opaque;
        // A lower bound serves both modes: blending gives 255 * 128/255 = 128 blue, and the opaque
        // pass may store more.
        EXPECT_GE(pixel & 0xFF, 128u);
        // Hidden so that the next mode is drawn over the red square alone.
        top->gameObject()->SetActive(false);
    }
}

TEST_F(DrawTest, TransformRotationScaleAndFlipShapeTheQuad) {
    SpriteRenderer* r = Square("r", {255, 0, 0, 255}, {0.f, 0.f, 0.f});
    r->sprite = Sprite::Create(Texture::Solid(100, 100, {255, 0, 0, 255}), {0.f, 0.5f}, 100.f);  // pivot at left edge
    // From the left-edge pivot the quad now runs from x 0 to 2 and y -0.25 to 0.25, so 1.8 is
    // inside while -0.2 and a height of 0.4 are outside.
    r->transform()->SetLocalScale({2.f, 0.5f, 1.f});
    RenderSystem::Instance().Render();
    EXPECT_EQ(PixelAt({1.8f, 0.f}), kRed);
    EXPECT_EQ(PixelAt({-0.2f, 0.f}), 0u);
    EXPECT_EQ(PixelAt({1.f, 0.4f}), 0u);  // squashed to half a unit high
    // The flip goes about the pivot and moves the quad to x -2 to 0; a flip about its own middle
    // would leave it at 0 to 2.
    r->flipX = true;                      // mirrored about the origin
    RenderSystem::Instance().Render();
    EXPECT_EQ(PixelAt({-1.8f, 0.f}), kRed);
    EXPECT_EQ(PixelAt({1.f, 0.f}), 0u);
    r->flipX = false;
    // The y turn must act before the z turn: length 2 shrinks to 2 * cos 60 = 1 and then points
    // up, ending between 0.9 and 1.2. The other way round the quad would reach y 2.
    r->transform()->SetEulerAngles({0.f, 60.f, 90.f});  // turned up, and foreshortened to half
    RenderSystem::Instance().Render();
    EXPECT_EQ(PixelAt({0.f, 0.9f}), kRed);
    EXPECT_EQ(PixelAt({0.f, 1.2f}), 0u);
    EXPECT_EQ(PixelAt({1.f, 0.f}), 0u);
}

TEST_F(DrawTest, OffscreenRenderersAreCulledAndInactiveOnesSkipped) {
    Square("on", {255, 0, 0, 255}, {0.f, 0.f, 0.f});
    Square("off", {255, 0, 0, 255}, {40.f, 0.f, 0.f});
    SpriteRenderer* hidden = Square("hidden", {255, 0, 0, 255}, {1.f, 1.f, 0.f});
    hidden->gameObject()->SetActive(false);
    RenderSystem::Instance().Render();
    // Three renderers exist but the counts add up to two: the inactive one is neither drawn nor
    // culled.
    EXPECT_EQ(RenderSystem::Instance().stats().renderersDrawn, 1);
    EXPECT_EQ(RenderSystem::Instance().stats().renderersCulled, 1);
    EXPECT_EQ(PixelAt({1.f, 1.f}), 0u);
}

TEST_F(DrawTest, MeshTextureRepeatsAndScrollsWithTheMaterialOffset) {
    // Left half red, right half blue.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    // Walks the pixels as one run, which needs rows without padding (a pitch of 64 * 4 bytes).
    for (int i = 0; i < 64 * 8; ++i) static_cast<Uint32*>(s->pixels)[i] = i % 64 < 32 ? 0xFFFF0000u : 0xFF0000FFu;
    auto material = std::make_shared<Material>(Texture::FromSurface(s, "stripes"));
    GameObject* go = GameObject::Create("ground");
    auto mesh = std::make_shared<Mesh>("quad");
    // 4 units wide, u from 0 to 2: the texture shows twice, each stripe one unit wide.
    mesh->SetVertices({{-2.f, -1.f}, {2.f, -1.f}, {2.f, 1.f}, {-2.f, 1.f}});
    mesh->SetUVs({{0.f, 0.f}, {2.f, 0.f}, {2.f, 1.f}, {0.f, 1.f}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    go->AddComponent<MeshFilter>()->sharedMesh = mesh;
    go->AddComponent<MeshRenderer>()->sharedMaterial = material;
    RenderSystem::Instance().Render();
    // Stripe centres, with u = (x + 2) / 2: -1.5 reads u 0.25 in the red half, -0.5 reads u 0.75
    // in the blue.
    const float xs[4] = {-1.5f, -0.5f, 0.5f, 1.5f};
    const uint32_t plain[4] = {kRed, kBlue, kRed, kBlue};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PixelAt({xs[i], 0.f}), plain[i]) << "stripe " << i;
    // The renderer shares this material, so nothing is reassigned. At x -1.5 u becomes 0.25 + 0.5
    // = 0.75, blue; reading the alternating list backwards gives the same swap.
    material->mainTextureOffset = {0.5f, 0.f};  // half a repeat: the stripes swap
    RenderSystem::Instance().Render();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PixelAt({xs[i], 0.f}), plain[3 - i]) << "scrolled stripe " << i;
    EXPECT_EQ(mesh->bounds().min, (Vector2{-2.f, -1.f}));
    mesh->RecalculateNormals();
    // The first triangle runs counter-clockwise, edges (4, 0) and (4, 2) with cross product +8, so
    // the normal points to +z.
    EXPECT_NEAR(mesh->normals()[0].z, 1.f, 1e-5f);
}

TEST_F(DrawTest, HugeMeshesAreClippedToTheScreen) {
    // A planet-sized triangle fan: its vertices are far off-screen but it covers the view.
    GameObject* go = GameObject::Create("planet");
    auto mesh = std::make_shared<Mesh>("disc");
    // At y 0 this is about 909 units wide, so both samples lie deep inside with no vertex or edge
    // near them.
    mesh->SetVertices({{0.f, -500.f}, {-5000.f, 5000.f}, {5000.f, 5000.f}});
    mesh->SetColors({Color(1.f, 0.f, 0.f), Color(1.f, 0.f, 0.f), Color(1.f, 0.f, 0.f)});
    mesh->SetTriangles({0, 1, 2});
    go->AddComponent<MeshFilter>()->sharedMesh = mesh;
    // No material is set, so the red comes from the vertex colours.
    go->AddComponent<MeshRenderer>();
    RenderSystem::Instance().Render();
    EXPECT_EQ(PixelAt({0.f, 0.f}), kRed);
    EXPECT_EQ(PixelAt({-2.5f, 4.9f}), kRed);
}

TEST_F(DrawTest, OverlaysDrawAfterTheWorldInTheirOrder) {
    Square("s", {255, 0, 0, 255}, {0.f, 0.f, 0.f});
    std::vector<int> calls;
    // id and g are copied because they end with the call to fill; calls is shared by reference so
    // that both overlays log into one list.
    auto fill = [&](int id, Uint8 g) {
        return [&calls, id, g](SDL_Renderer* r) {
            calls.push_back(id);
            SDL_SetRenderDrawColor(r, 0, g, 0, 255);
            SDL_Rect rect{260, 470, 20, 20};
            SDL_RenderFillRect(r, &rect);
        };
    };
    RenderSystem& rs = RenderSystem::Instance();
    // Added in reverse, so the expected 1, 2 can come only from the order values. Both fill the
    // same rectangle, and the later one leaves its green, 200 = 0xC8.
    const auto late = rs.AddOverlay(10, fill(2, 200));
    const auto early = rs.AddOverlay(-1, fill(1, 100));
    rs.Render();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(PixelAtOutput(270, 480), 0x00C800u);
    // The callbacks refer to the local calls, so they must be gone before it is.
    rs.RemoveOverlay(late);
    rs.RemoveOverlay(early);
}
