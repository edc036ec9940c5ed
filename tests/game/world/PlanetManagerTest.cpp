#include <cmath>

#include "Game/PlanetManager.h"
#include "World/PlanetBuilder.h"
#include "World/PlanetMesh.h"
#include "WorldFixture.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

using engine::Collider2D;
using engine::PhysicsMaterial2D;

// Fixture for the material tests. The ground pointer belongs to the planet made last, so
// FramesToApply must be given that same planet.
class PlanetManagerTest : public WorldTest {
protected:
    // Each green and hill is one child with one collider, so the arguments are the exact group
    // sizes. The colliders are handed over before the first frame, which is when the manager
    // gathers them.
    PlanetManager* MakePlanet(int greens, int hills, float radius = 20.f) {
        auto* root = Make("planet");
        auto* band = Make("ground", root)->AddComponent<PlanetMesh>();
        band->endRadius = radius;
        auto* ground = band->gameObject()->AddComponent<engine::PolygonCollider2D>();
        auto* greensHolder = Make("greens", root);
        auto* hillsHolder = Make("hills", root);
        for (int i = 0; i < greens; ++i) Make("green", greensHolder)->AddComponent<engine::PolygonCollider2D>();
        for (int i = 0; i < hills; ++i) Make("hill", hillsHolder)->AddComponent<engine::PolygonCollider2D>();
        auto* m = root->AddComponent<PlanetManager>();
        m->SetColliders(ground, greensHolder, hillsHolder);
        m_ground = ground;
        return m;
    }
    // Frames after the tap frame until every collider holds its material.
    int FramesToApply(PlanetManager* m, bool* tapFrameDone = nullptr) {
        // New materials for each call. They are compared by pointer, so one left from an earlier
        // call cannot pass for the new one.
        auto bounce = std::make_shared<PhysicsMaterial2D>(0.4f, 0.7f);
        auto green = std::make_shared<PhysicsMaterial2D>(0.4f, 0.35f);
        // Greens must hold the green material; the hills and the ground both take the bouncy one.
        auto done = [&] {
            for (Collider2D* c : m->playgroundColliders())
                if (c->sharedMaterial() != green) return false;
            for (Collider2D* c : m->hillColliders())
                if (c->sharedMaterial() != bounce) return false;
            return m_ground->sharedMaterial() == bounce;
        };
        // The coroutine runs up to its first wait right here, so asking before any frame has
        // passed tells what was done in the tap frame itself.
        m->StartCoroutine(m->EnableColliders(bounce, green));
        if (tapFrameDone) *tapFrameDone = done();
        int frames = 0;
        // The cap turns a material that never arrives into a failed range check instead of an
        // endless loop.
        while (!done() && frames < 1000) {
            Frame();
            ++frames;
        }
        return frames;
    }
    engine::PolygonCollider2D* m_ground = nullptr;
};

TEST_F(PlanetManagerTest, EnableCollidersSpreadsLargeGroups) {
    // The groups are judged one by one and not by their sum: 29 greens and 29 hills still finish
    // at once. At 60 the batch doubles, so 60 colliders need about half the frames of 59. The
    // range of one frame leaves open whether the first batch goes before or after the first wait.
    struct Case {
        int greens, hills;
        bool tapFrame;
        int minFrames, maxFrames;
    };
    // 29 colliders: all in the tap frame. 30 to 59: one wait per collider (n = 1); 60: n = 2.
    for (const Case& c : {Case{29, 29, true, 0, 0}, Case{30, 0, false, 29, 30}, Case{59, 0, false, 58, 59},
                          Case{60, 0, false, 29, 30}, Case{0, 45, false, 44, 45}, Case{5, 3, true, 0, 0}}) {
        // Clears away the previous case's planet, so its objects and coroutines take no part in
        // this one.
        engine::Runtime::Instance().Reset();
        PlanetManager* m = MakePlanet(c.greens, c.hills);
        Frame();  // first run gathers the colliders
        ASSERT_EQ(m->playgroundColliders().size(), static_cast<size_t>(c.greens));
        ASSERT_EQ(m->hillColliders().size(), static_cast<size_t>(c.hills));
        bool tapFrame = false;
        const int frames = FramesToApply(m, &tapFrame);
        EXPECT_EQ(tapFrame, c.tapFrame) << c.greens << "/" << c.hills;
        EXPECT_GE(frames, c.minFrames) << c.greens << "/" << c.hills;
        EXPECT_LE(frames, c.maxFrames) << c.greens << "/" << c.hills;
    }
}

// A small planet through the builder, so the decoration templates are the real ones.
PlanetData SmallPlanet(float radius) {
    PlanetData d;
    d.name = "small";
    d.bands = {{"ground", "g", engine::Color::white(), 0.f, 360.f, 0.f, radius, 8, 0, true}};
    PlanetData::Green g;
    g.startAngle = -95.f;
    g.angle = 10.f;
    g.startRadius = radius - 1.f;
    g.endRadius = radius + 0.11f;
    g.precision = 10;
    g.wave = engine::AnimationCurve({{0.f, 0.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}});
    d.greens = {g};
    d.ponds = {{-60.f, 5.f, 1.f, radius - 2.f, radius, 10}};
    // The 0.5 is the share of the planet's turn this layer follows; the last test turns the planet
    // by 40 and expects 20.
    d.parallax = {{"far", 0.5f, radius, 0.f, engine::Color::white()}};
    d.manager.birdsHeight = 7.f;
    d.manager.birdsRotationSpeed = 2.f;
    auto& dec = d.decorations;
    dec.stars = {"s0", "s1"};
    dec.textGround = {"t"};
    dec.brics = {"b"};
    dec.sewers = {"w"};
    dec.towers = {"tw"};
    dec.border = {"tuft"};
    dec.birds = {"bird"};
    // Only the first cloud template is set, so clouds come from a single layer.
    dec.cloud1 = "cloud";
    return d;
}

TEST_F(PlanetManagerTest, DecorationWalkCountsAndPlacement) {
    const float r = 20.f;
    PlanetData dry = SmallPlanet(r);
    dry.ponds.clear();  // the border leaves ponds out (below)
    PlanetManager* m = PlanetBuilder::Build(dry, nullptr);
    m->PlaceDecorations();
    engine::Transform* deco = m->decorationParent();
    engine::Transform* root = m->transform();
    auto count = [&](engine::Transform* t, const char* name) { return t->Find(name)->childCount(); };

    const float p = r * 2.f * 3.1415927f;  // 125.66
    // The walk steps first, then places, so the last instance lies at or past the limit.
    int expectedBorder = 0;
    for (float s = 0.f; s < p; s += 0.7f) ++expectedBorder;
    EXPECT_EQ(count(deco, "Border"), expectedBorder);
    EXPECT_GE(count(deco, "Stars"), static_cast<int>(std::ceil(p / 25.f)));
    EXPECT_LE(count(deco, "Stars"), static_cast<int>(std::ceil(p / 20.f)));
    EXPECT_GE(count(deco, "Brics"), static_cast<int>(std::ceil(p / 6.f)));
    EXPECT_GE(count(deco, "Sewers"), 3);
    EXPECT_LE(count(deco, "Sewers"), 4);
    EXPECT_GE(count(deco, "Towers"), static_cast<int>(std::ceil((p - 18.f - 60.f) / 15.f)));
    EXPECT_LE(count(deco, "Towers"), static_cast<int>(std::ceil((p - 18.f - 60.f) / 10.f)));
    EXPECT_GE(count(root, "Clouds"), static_cast<int>(std::ceil(p / 20.f)));  // layer 2 has no template
    EXPECT_GE(count(root, "Birds"), 3);

    // Each instance is turned clockwise by its arc length; the last of the border at or past a lap.
    const auto& pieces = deco->Find("Border")->children();
    EXPECT_NEAR(pieces.front()->localRotation(), -360.f * 0.7f / p, 1e-3f);
    EXPECT_LE(pieces.back()->localRotation(), -360.f + 1e-3f);
    // Bricks move to a whole local y in -2..3; stars turn their first child by a whole angle.
    for (engine::Transform* b : deco->Find("Brics")->children()) {
        const float y = b->localPosition().y;
        EXPECT_EQ(y, std::trunc(y));
        EXPECT_GE(y, -2.f);
        EXPECT_LE(y, 3.f);
    }
    int k = 185;
    for (engine::Transform* s : deco->Find("Stars")->children()) {
        const float a = s->GetChild(0)->localRotation();
        EXPECT_EQ(a, std::trunc(a));
        EXPECT_LT(a, static_cast<float>(k));
        k += 5;
    }
    for (engine::Transform* b : root->Find("Birds")->children()) {
        const float y = b->GetChild(0)->localPosition().y;
        EXPECT_GE(y, r + 7.f - 5.f);
        EXPECT_LE(y, r + 7.f + 5.f);
    }

    m->ClearDecorations();
    Frame();
    EXPECT_EQ(count(deco, "Border"), 0);
    EXPECT_EQ(count(root, "Birds"), 0);
}

TEST_F(PlanetManagerTest, NoBorderTuftStandsOverAPond) {
    const float r = 20.f;
    PlanetData d = SmallPlanet(r);                          // a pond from -60 to -55 degrees, the tee at -90
    d.ponds.push_back({170.f, 30.f, 1.f, r - 2.f, r, 10});  // and one across the bottom's far side
    PlanetManager* m = PlanetBuilder::Build(d, nullptr);
    m->PlaceDecorations();
    const auto& tufts = m->decorationParent()->Find("Border")->children();
    int near = 0;
    for (engine::Transform* t : tufts) {
        // A piece turned by -x degrees stands x degrees clockwise of the tee.
        float a = std::fmod(-90.f - t->localRotation() + 720.f, 360.f);
        if (a >= 270.f) a -= 360.f;
        EXPECT_FALSE(a > -60.f && a < -55.f) << a;
        EXPECT_FALSE(a > 170.f && a < 200.f) << a;
        near += (a > -66.f && a < -60.f) || (a > -55.f && a < -49.f);
    }
    EXPECT_GE(near, 2) << "the tufts come right up to the water on both sides";
    const float p = r * 2.f * 3.1415927f;
    EXPECT_LT(static_cast<float>(tufts.size()), p / 0.7f * (360.f - 35.f) / 360.f + 1.f);
    EXPECT_GT(static_cast<float>(tufts.size()), p / 0.7f * (360.f - 35.f - 12.f) / 360.f);
}

TEST_F(PlanetManagerTest, FrameTurnsCloudsBirdsAndParallax) {
    PlanetData d = SmallPlanet(20.f);
    d.ponds.push_back({60.f, 5.f, 1.f, 18.f, 20.f, 10});
    PlanetManager* m = PlanetBuilder::Build(d, nullptr);
    Frame();
    const float dt = engine::Time::deltaTime();
    EXPECT_NEAR(m->transform()->Find("Clouds")->localRotation(), 0.1f * dt, 1e-6f);
    for (const char* pond : {"Ponds/pond_0", "Ponds/pond_1"}) {  // the sea sparkle moves in every pond
        auto* water = m->transform()->Find(pond)->gameObject()->GetComponent<engine::MeshRenderer>();
        EXPECT_NEAR(water->sharedMaterial->mainTextureOffset.y, 0.1f * dt, 1e-6f) << pond;
    }
    // The birds' body turns in the physics steps, from the first step after the first frame.
    const double start = engine::Time::fixedTime();
    while (engine::Time::fixedTime() < start + 1.0) Frame();
    EXPECT_NEAR(m->transform()->Find("Birds")->localRotation(), 2.f * (engine::Time::fixedTime() - start), 0.05f);
    m->UpdateParalax(40.f);
    EXPECT_NEAR(m->transform()->Find("Paralax/layer_0")->rotation(), 20.f, 1e-4f);
    EXPECT_FLOAT_EQ(m->endRadius(), 20.f);
    EXPECT_EQ(m->playgroundColliders().size(), 3u);  // the green's surface and its two cup triggers
}
