#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {
constexpr double kDt = 0.02;
}

using TrailTest = RenderFixture;

TEST_F(TrailTest, PointsAgeOutAfterTimeAndTheTailFades) {
    GameObject* ball = GameObject::Create("ball");
    auto* trail = ball->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->widthMultiplier = 0.5f;
    trail->colorGradient.SetKeys({{Color(1.f, 0.f, 0.f), 0.f}}, {{1.f, 0.f}, {0.f, 1.f}});
    // One second moving right at 6 units/s, past minVertexDistance each frame; the head ends at 1.88.
    for (int i = 0; i < 50; ++i) {
        ball->transform()->SetPosition({-4.f + 0.12f * i, 0.f, 0.f});
        Runtime::Instance().Frame(kDt);
    }
    // Only the last half second remains (25 frames, give or take the sliding tail point).
    EXPECT_NEAR(trail->positionCount(), 26, 1);
    EXPECT_NEAR(trail->GetPosition(0).x, 1.88f - 3.f, 0.13f);
    RenderSystem::Instance().Render();
    EXPECT_GT(PixelAt({1.7f, 0.f}) >> 16, 0xC0u);   // near the head: strong red
    EXPECT_LT(PixelAt({-0.9f, 0.f}) >> 16, 0x30u);  // near the tail: almost transparent
    EXPECT_EQ(PixelAt({-1.5f, 0.f}), 0u);           // past the tail
    EXPECT_EQ(PixelAt({1.7f, 0.4f}), 0u);           // half a unit wide
    // Standing still, the trail shrinks to nothing.
    for (int i = 0; i < 30; ++i) Runtime::Instance().Frame(kDt);
    EXPECT_LE(trail->positionCount(), 1);
    ball->transform()->SetPosition({5.f, 5.f, 0.f});
    Runtime::Instance().Frame(kDt);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailTest, NotEmittingRecordsNothingAndSmallMovesAreMerged) {
    GameObject* go = GameObject::Create("t");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->minVertexDistance = 0.5f;
    for (int i = 0; i < 10; ++i) {
        go->transform()->SetPosition({0.1f * i, 0.f, 0.f});
        Runtime::Instance().Frame(kDt);
    }
    EXPECT_EQ(trail->positionCount(), 2);  // at 0 and at 0.5
    trail->emitting = false;
    trail->Clear();
    go->transform()->SetPosition({3.f, 0.f, 0.f});
    Runtime::Instance().Frame(kDt);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailTest, LineRendererDrawsItsPolyline) {
    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    line->positions = {{-2.f, 0.f}, {0.f, 2.f}, {2.f, 0.f}};
    line->widthMultiplier = 0.2f;
    line->SetColors(Color(0.f, 0.f, 1.f), Color(0.f, 0.f, 1.f));
    RenderSystem::Instance().Render();
    EXPECT_EQ(PixelAt({-1.f, 1.f}), 0x0000FFu);
    EXPECT_EQ(PixelAt({0.f, 1.f}), 0u);
}
