/*
 * Builds ring segments for ground bands, greens and ponds, then checks their vertices, triangles,
 * UVs and collider paths against numbers worked out from the angles and radii. Angles are in
 * degrees and grow clockwise from +x, so -90 is the top of the planet. Vertices come in columns
 * along the arc, inner one first, which is why even indices lie on the inner edge and odd ones on
 * the outer. The green tests share a fixture whose pointers follow the green made last.
 */
#include <cmath>

#include "World/PlanetMesh.h"
#include "World/PlaygroundMesh.h"
#include "World/WaterMesh.h"
#include "WorldFixture.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/MeshFilter.h"

using engine::Vector2;
using engine::Vector3;

namespace {
// One tolerance serves both lengths and degrees.
constexpr float kEps = 1e-3f;

// Negating y makes the angle grow clockwise: the point (0, 20) gives -90. Results lie in
// -180..180, so the spans tested here stay away from that seam.
float AngleOf(Vector2 p) { return std::atan2(-p.y, p.x) * 57.29578f; }  // clockwise from +x
float RadiusOf(Vector2 p) { return p.Magnitude(); }

// Two equal keys at times 0 and 1, so the curve adds the same height along the whole span.
engine::AnimationCurve Flat(float v = 0.f) { return engine::AnimationCurve({{0.f, v, 0.f, 0.f}, {1.f, v, 0.f, 0.f}}); }
}  // namespace

using MeshTest = WorldTest;

TEST_F(MeshTest, PlanetMeshCountsAndLayout) {
    // A precision of 1 is the smallest band, a single quad with 4 vertices and 6 indices; 60 gives
    // 122 vertices and 360 indices.
    for (int precision : {1, 2, 60}) {
        auto* go = Make("band");
        auto* filter = go->AddComponent<engine::MeshFilter>();
        auto* band = go->AddComponent<PlanetMesh>();
        band->SetMeshFilter(filter);
        band->precision = precision;
        band->startAngle = -90.f;
        band->angle = 30.f;
        band->startRadius = 10.f;
        band->endRadius = 20.f;
        band->GenerateMesh();
        const engine::Mesh& m = *filter->sharedMesh;
        EXPECT_EQ(m.vertexCount(), precision * 2 + 2);
        EXPECT_EQ(m.uv().size(), static_cast<size_t>(precision * 2 + 2));
        // This has to be an ASSERT, because the lines below copy the first six indices without
        // another size check.
        ASSERT_EQ(m.triangles().size(), static_cast<size_t>(precision * 6));
        EXPECT_EQ(m.name, "band");
        // Both triangles share the diagonal from vertex 0 to vertex 3 and wind the same way.
        // Swapping two indices in one of them would turn that half of the quad over.
        const std::vector<int> first{0, 1, 3, 0, 3, 2};
        EXPECT_EQ(std::vector<int>(m.triangles().begin(), m.triangles().begin() + 6), first);
        // Angle -90 is straight above the centre; the last column is 30 degrees clockwise.
        EXPECT_NEAR(m.vertices()[1].x, 0.f, kEps);
        EXPECT_NEAR(m.vertices()[1].y, 20.f, kEps);
        EXPECT_NEAR(AngleOf(m.vertices().back()), -60.f, kEps);
        EXPECT_NEAR(RadiusOf(m.vertices()[m.vertices().size() - 2]), 10.f, kEps);
        // By default the UVs run from 0 to 1, along the arc in x and from the inner to the outer
        // edge in y.
        EXPECT_FLOAT_EQ(m.uv().back().x, 1.f);
        EXPECT_FLOAT_EQ(m.uv().back().y, 1.f);
        EXPECT_FLOAT_EQ(m.uv()[0].y, 0.f);
    }
}

TEST_F(MeshTest, PlanetMeshRealDistanceUVAndNoFilter) {
    auto* go = Make("band");
    auto* filter = go->AddComponent<engine::MeshFilter>();
    auto* band = go->AddComponent<PlanetMesh>();
    band->SetMeshFilter(filter);
    band->SetUseRealDistanceForUV(true);
    band->precision = 4;
    band->angle = 90.f;
    band->endRadius = 10.f;
    band->GenerateMesh();
    // With real distances u grows with span and outer radius instead of ending at 1: here 1.5708 *
    // 1.5708 * 10, about 24.67. Vertices 8 and 9 are the last column of four segments, and both
    // carry that u.
    const float u = 90.f * 0.017453292f * 0.5f * 3.1415927f * 10.f;
    EXPECT_NEAR(filter->sharedMesh->uv().back().x, u, 1e-3f);
    EXPECT_NEAR(filter->sharedMesh->uv()[8].x, u, 1e-3f);

    auto* bare = Make("bare")->AddComponent<PlanetMesh>();
    bare->GenerateMesh();  // no filter: nothing happens
    SUCCEED();
}

// Fixture for greens. The four pointers below are set by MakeGreen, and a second call redirects
// the filter and the collider to the new green.
class GreenTest : public WorldTest {
protected:
    // The green spans -100 to -80 degrees, centred on the top of the planet, and its wave rises
    // from 0 to 1 in the middle and falls back. Nothing is generated here, so a test can still
    // change fields before calling GenerateMesh, PlaceHole or Configure. Without parts, pole and
    // back keep whatever an earlier call stored.
    PlaygroundMesh* MakeGreen(bool withParts = true) {
        auto* go = Make("green");
        filter = go->AddComponent<engine::MeshFilter>();
        collider = go->AddComponent<engine::PolygonCollider2D>();
        auto* g = go->AddComponent<PlaygroundMesh>();
        g->SetMeshFilter(filter);
        g->SetCollider(collider);
        g->precision = 10;
        g->startAngle = -100.f;
        g->angle = 20.f;
        g->startRadius = 99.f;
        g->endRadius = 100.f;
        g->SetWave(engine::AnimationCurve({{0.f, 0.f, 0.f, 0.f}, {0.5f, 1.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}}));
        if (withParts) {
            pole = Make("pole", go)->transform();
            back = Make("back", go)->transform();
            // The basket is a child of the pole and so moves and flips with it, while the back is
            // its sibling and has to be flipped on its own.
            g->SetHoleParts(pole, back, Make("basket", pole->gameObject())->transform());
        }
        return g;
    }
    engine::MeshFilter* filter = nullptr;
    engine::PolygonCollider2D* collider = nullptr;
    engine::Transform* pole = nullptr;
    engine::Transform* back = nullptr;
};

TEST_F(GreenTest, MeshColliderAndAngleDiff) {
    PlaygroundMesh* g = MakeGreen();
    g->GenerateMesh();
    const engine::Mesh& m = *filter->sharedMesh;
    // Ten segments make eleven columns, so 22 vertices and 10 * 6 indices. The collider takes the
    // eleven outer points plus two inner ones that close it, 13 in all.
    EXPECT_EQ(m.vertexCount(), 22);
    EXPECT_EQ(m.triangles().size(), 60u);
    const auto& path = collider->GetPath(0);
    ASSERT_EQ(path.size(), 13u);
    // The middle column carries the crest of the wave; the collider lies 0.1 below.
    EXPECT_NEAR(RadiusOf(m.vertices()[11]), 101.f, kEps);
    // Path point 5 belongs to column 5, whose outer vertex is 2 * 5 + 1 = 11: 100 + 1 for the
    // crest, less 0.1.
    EXPECT_NEAR(RadiusOf(path[5]), 100.9f, kEps);
    // Closed by the last and the first inner vertex.
    EXPECT_NEAR((path[11] - Vector2(m.vertices()[20])).Magnitude(), 0.f, kEps);
    EXPECT_NEAR((path[12] - Vector2(m.vertices()[0])).Magnitude(), 0.f, kEps);
    // angleDiff 0: inner and outer columns share their angles.
    for (int k = 0; k <= 10; ++k) EXPECT_NEAR(AngleOf(m.vertices()[2 * k]), AngleOf(m.vertices()[2 * k + 1]), kEps);
    // On a green the v coordinate is the radius itself, not 0 to 1 as on a plain band. The first
    // column is read because the wave adds nothing there.
    EXPECT_FLOAT_EQ(m.uv()[1].y, 100.f);
    EXPECT_FLOAT_EQ(m.uv()[0].y, 99.f);

    // The difference is split between the two ends of the inner edge: -100 + 2 = -98 and -80 - 2 =
    // -82.
    g->angleDiff = 4.f;
    g->GenerateMesh();
    EXPECT_NEAR(AngleOf(filter->sharedMesh->vertices()[0]), -98.f, kEps);
    EXPECT_NEAR(AngleOf(filter->sharedMesh->vertices()[20]), -82.f, kEps);
}

TEST_F(GreenTest, FlyingGreenHasColliderButNoMesh) {
    PlaygroundMesh* g = MakeGreen();
    g->isFlying = true;
    auto* deco = Make("deco")->AddComponent<PlanetMesh>();
    auto* decoFilter = deco->gameObject()->AddComponent<engine::MeshFilter>();
    deco->SetMeshFilter(decoFilter);
    deco->precision = 3;
    // Decorations are generated along with the green, even when the green itself gets no mesh.
    // Three segments give the 2 * 3 + 2 = 8 vertices expected below.
    g->SetOtherDecorations({deco});
    g->GenerateMesh();
    EXPECT_FALSE(filter->sharedMesh);
    EXPECT_EQ(collider->GetPath(0).size(), 13u);
    ASSERT_TRUE(decoFilter->sharedMesh);
    EXPECT_EQ(decoFilter->sharedMesh->vertexCount(), 8);
}

TEST_F(GreenTest, HeightAndLimits) {
    PlaygroundMesh* g = MakeGreen();
    // The height is the wave alone, without the radius. The angle is turned into a place on the
    // curve: (-90 + 100) / 20 = 0.5.
    EXPECT_NEAR(g->GetHeight(-90.f), 1.f, kEps);   // the middle of the span: the crest
    EXPECT_NEAR(g->GetHeight(-100.f), 0.f, kEps);  // its start
    float angle = 0.f, width = 0.f;
    // The return value is the middle of the straight line between the two outer ends, not a point
    // on the arc. The width is the length of that line, about 34.73, and its middle lies at y =
    // 98.48, below the radius of 100.
    const Vector2 mid = g->GetLimits(angle, width);
    EXPECT_NEAR(angle, 0.f, kEps);  // centred on the top of the planet
    EXPECT_NEAR(width, 2.f * 100.f * std::sin(10.f * 0.017453292f), kEps);
    EXPECT_NEAR(mid.x, 0.f, kEps);
    EXPECT_NEAR(mid.y, 100.f * std::cos(10.f * 0.017453292f), 1e-2f);

    // A floating island turned 30 degrees clockwise reports its own place in the round's angles.
    g->isFlying = true;
    // Rotations grow counterclockwise while the round's angles grow clockwise, so 330 here is 30
    // there.
    g->transform()->SetLocalRotation(330.f);
    g->GetLimits(angle, width);
    // Adding two full turns before the remainder lets 30 and -330 count as the same direction.
    EXPECT_NEAR(std::fmod(angle + 720.f, 360.f), 30.f, 1e-2f);
}

TEST_F(GreenTest, HolePlacementAndFlip) {
    PlaygroundMesh* g = MakeGreen();
    // A flat wave takes the crest out of the sums, leaving the pole at a fixed radius of 99.9,
    // which is 0.1 below the outer edge.
    g->SetWave(Flat());
    for (float holePos : {0.2f, 0.8f}) {
        g->holePos = holePos;
        g->PlaceHole();
        // The hole position is a fraction of the span: 0.2 gives 0.2 * 20 - 100 = -96 degrees, 6
        // degrees left of the top.
        const float a = (holePos * 20.f - 100.f) * 0.017453292f;
        const Vector3 p = pole->localPosition();
        EXPECT_NEAR(p.x, 99.9f * std::cos(a), kEps);
        // Only y gets the extra 0.25 of radius, so near the top of the planet the pole is lifted
        // without moving sideways.
        EXPECT_NEAR(p.y, -(99.9f + 0.25f) * std::sin(a), kEps);
        EXPECT_FLOAT_EQ(p.z, -0.01f);
        // The pole stands upright on the curved ground: at -96 degrees it leans 6 degrees to the
        // left, at 0.8 the same amount to the right.
        EXPECT_NEAR(pole->localRotation(), -holePos * 20.f + 100.f - 90.f, kEps);
    }
    // One fifth from either end of the green: mirror images about its middle.
    g->holePos = 0.2f;
    g->PlaceHole();
    const float x02 = pole->localPosition().x;
    g->holePos = 0.8f;
    g->PlaceHole();
    EXPECT_NEAR(x02, -pole->localPosition().x, kEps);

    // Flipping mirrors pole and back in x. The next PlaceHole sets both scales to one again, so a
    // flip that should last has to come after the placement.
    g->FlipBasket();
    EXPECT_EQ(pole->localScale(), Vector3(-1.f, 1.f, 1.f));
    EXPECT_EQ(back->localScale(), Vector3(-1.f, 1.f, 1.f));
    g->PlaceHole();
    EXPECT_EQ(pole->localScale(), Vector3::one());
    EXPECT_EQ(back->localScale(), Vector3::one());
    EXPECT_GT(g->distToCenter(), -0.2f);

    // SetHoleParts is not called for this green, which stands for one that has no hole.
    PlaygroundMesh* bare = MakeGreen(false);
    bare->PlaceHole();  // no pole: no hole, no crash
    bare->FlipBasket();
}

TEST_F(GreenTest, ConfigureShapesTheWave) {
    PlaygroundMesh* g = MakeGreen();
    g->SetWave(Flat());
    g->Configure(-95.f, 2.5f, 496.f, 0.4f, 3, 2, true);
    // 2.5 degrees become 250 segments, hence the 2 * 250 + 2 = 502 vertices and 251 + 2 = 253 path
    // points below. The outer radius lies 0.11 above the radius passed in.
    EXPECT_EQ(g->precision, 250);
    EXPECT_FLOAT_EQ(g->endRadius, 496.11f);
    EXPECT_FLOAT_EQ(g->holePos, 0.8f);
    const auto& keys = g->wave().keys();
    ASSERT_EQ(keys.size(), 2u + 3u + 2u);  // the lips, three troughs, two crests
    EXPECT_FLOAT_EQ(keys.front().value, 0.4f);
    EXPECT_FLOAT_EQ(keys.back().value, 0.4f);
    for (size_t i = 1; i + 1 < keys.size(); ++i) {
        // Between the lips every key stays within 0.4 to 1.1 times the height: 0.16 to 0.44 for a
        // height of 0.4.
        EXPECT_GE(keys[i].value, 0.4f * 0.4f - 1e-5f);
        EXPECT_LE(keys[i].value, 0.4f * 1.1f + 1e-5f);
    }
    EXPECT_EQ(filter->sharedMesh->vertexCount(), 502);
    EXPECT_EQ(collider->GetPath(0).size(), 253u);

    // The same seed gives the same green.
    engine::Random::InitState(5);
    // Configure adds its keys to the curve already there, so the wave must be flat again before
    // each run or the two results would not start alike.
    g->SetWave(Flat());
    g->Configure(-95.f, 2.5f, 496.f, 0.4f, 3, 0, false);
    // Held by value, since the curve behind it is replaced a few lines further down.
    const auto first = g->wave().keys();
    engine::Random::InitState(5);
    g->SetWave(Flat());
    g->Configure(-95.f, 2.5f, 496.f, 0.4f, 3, 0, false);
    ASSERT_EQ(first.size(), g->wave().keys().size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].time, g->wave().keys()[i].time);
    EXPECT_FLOAT_EQ(g->wave().keys().front().value, 0.f);  // no lips without haveStart
}

// The lips need two keys to move: a curve with fewer is padded at 0 and 1 without replacing the
// key it has, whatever its time (one key at time 1 used to make the padding loop forever).
TEST_F(GreenTest, ConfigureWithFewerThanTwoKeysGetsBothLips) {
    PlaygroundMesh* g = MakeGreen();
    const std::vector<std::vector<engine::Keyframe>> curves = {
        {}, {{0.f, 0.f, 0.f, 0.f}}, {{1.f, 0.f, 0.f, 0.f}}, {{0.5f, 0.2f, 0.f, 0.f}}};
    for (const auto& start : curves) {
        // A failure message then shows the time of the lone starting key, or -1 for the empty
        // curve.
        SCOPED_TRACE(start.empty() ? -1.f : start[0].time);
        g->SetWave(engine::AnimationCurve(start));
        // No inner keys are asked for, so just the two lips may remain, at times 0 and 1 and at
        // the full height of 0.4. That holds for the key that starts at 0.5 with value 0.2 as
        // well.
        g->Configure(-95.f, 2.5f, 496.f, 0.4f, 0, -1, true);
        const auto& keys = g->wave().keys();
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_EQ(keys[0].time, 0.f);
        EXPECT_EQ(keys[1].time, 1.f);
        EXPECT_FLOAT_EQ(keys[0].value, 0.4f);
        EXPECT_FLOAT_EQ(keys[1].value, 0.4f);
    }
}

TEST_F(MeshTest, WaterMeshAndColliders) {
    auto* go = Make("pond");
    auto* filter = go->AddComponent<engine::MeshFilter>();
    auto* surface = go->AddComponent<engine::PolygonCollider2D>();
    auto* floor = Make("floor", go)->AddComponent<engine::PolygonCollider2D>();
    auto* w = go->AddComponent<WaterMesh>();
    w->SetMeshFilter(filter);
    w->SetColliders(surface, floor);
    w->startRadius = 97.f;
    w->endRadius = 100.f;
    w->angleDiff = 2.f;
    w->Configure(-95.f, 10.f, 100.f);
    // The 10 degree pond gets 400 segments: 802 vertices, 2400 indices and 401 + 2 = 403 surface
    // points.
    EXPECT_EQ(w->precision, 400);
    EXPECT_EQ(filter->sharedMesh->vertexCount(), 802);
    EXPECT_EQ(filter->sharedMesh->triangles().size(), 2400u);
    ASSERT_EQ(surface->GetPath(0).size(), 403u);
    // As on a green, the collider lies 0.1 below the drawn edge.
    EXPECT_NEAR(RadiusOf(surface->GetPath(0)[7]), 99.9f, kEps);
    const auto& f = floor->GetPath(0);
    ASSERT_EQ(f.size(), 8u);
    // The floor reaches 0.02 degrees past the pond at both ends, -95 - 0.02 and -85 + 0.02, and
    // its two lowest points lie one unit under the inner radius of 97.
    EXPECT_NEAR(AngleOf(f[0]), -95.02f, kEps);
    EXPECT_NEAR(AngleOf(f[5]), -84.98f, kEps);
    EXPECT_NEAR(RadiusOf(f[6]), 96.f, kEps);
    EXPECT_NEAR(RadiusOf(f[7]), 96.f, kEps);
    EXPECT_NEAR((f[2] - Vector2(filter->sharedMesh->vertices()[0])).Magnitude(), 0.f, kEps);
    // Inner edge inset by half the angle difference at each end.
    EXPECT_NEAR(AngleOf(f[2]), -94.f, kEps);
}
