#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"

using engine::AnimationCurve;
using engine::Color;
using engine::Gradient;
using engine::Keyframe;

namespace {

// The shape of a shake damper: falls to a third at 90 % and to zero at the end.
AnimationCurve Damper() {
    return AnimationCurve({{0.f, 1.f, 0.f, 0.f}, {0.9f, 0.33f, -2.f, -2.f}, {1.f, 0.f, -5.65f, -5.65f}});
}

TEST(AnimationCurve, HermiteSegmentsUseBothTangents) {
    const AnimationCurve c = Damper();
    EXPECT_FLOAT_EQ(c.Evaluate(0.f), 1.f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.9f), 0.33f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.f), 0.f);
    // Mid-segment values: 0.5·1 + 0.5·0.33 − 0.125·0.9·(−2) and the same for the last segment.
    EXPECT_NEAR(c.Evaluate(0.45f), 0.89f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(0.95f), 0.210625f, 1e-5f);
    // The slope at a key matches its tangent.
    const float h = 1e-3f;
    EXPECT_NEAR((c.Evaluate(0.9f + h) - c.Evaluate(0.9f)) / h, -2.f, 0.05f);
    EXPECT_NEAR((c.Evaluate(0.9f) - c.Evaluate(0.9f - h)) / h, -2.f, 0.05f);
}

TEST(AnimationCurve, ClampsOutsideTheKeysAndHandlesDegenerateCurves) {
    const AnimationCurve c = Damper();
    EXPECT_FLOAT_EQ(c.Evaluate(-5.f), 1.f);
    EXPECT_FLOAT_EQ(c.Evaluate(3.f), 0.f);
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.f);
    EXPECT_EQ(AnimationCurve({{2.f, 7.f, 0.f, 0.f}}).Evaluate(0.f), 7.f);
    // An infinite tangent makes a step that holds the left value.
    const AnimationCurve step({{0.f, 1.f, 0.f, INFINITY}, {1.f, 5.f, INFINITY, 0.f}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.f);
    EXPECT_EQ(step.Evaluate(1.f), 5.f);
}

TEST(AnimationCurve, FactoriesAndKeyEditing) {
    const AnimationCurve lin = AnimationCurve::Linear(0.f, 0.f, 2.f, 4.f);
    EXPECT_NEAR(lin.Evaluate(0.5f), 1.f, 1e-6f);
    EXPECT_NEAR(lin.Evaluate(1.5f), 3.f, 1e-6f);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);  // smoothstep
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_EQ(AnimationCurve::Constant(0.f, 1.f, 3.f).Evaluate(0.4f), 3.f);

    // Keys given out of order are sorted; moving a key past another re-sorts.
    AnimationCurve c({{1.f, 10.f, 0.f, 0.f}, {0.f, 0.f, 0.f, 0.f}});
    EXPECT_EQ(c.keys().front().time, 0.f);
    EXPECT_EQ(c.AddKey(0.5f, 2.f), 1);
    EXPECT_EQ(c.AddKey(0.5f, 3.f), 1);  // same time replaces
    EXPECT_EQ(c.length(), 3);
    EXPECT_EQ(c.MoveKey(0, Keyframe{2.f, 1.f, 0.f, 0.f}), 2);
    EXPECT_EQ(c.keys().front().time, 0.5f);
    EXPECT_EQ(c.MoveKey(7, Keyframe{}), -1);
}

TEST(Gradient, BlendsColourAndAlphaKeysSeparately) {
    const Gradient g({{Color(1.f, 0.f, 0.f), 0.f}, {Color(0.f, 0.f, 1.f), 1.f}}, {{1.f, 0.f}, {0.f, 0.5f}});
    const Color mid = g.Evaluate(0.25f);
    EXPECT_NEAR(mid.r, 0.75f, 1e-6f);
    EXPECT_NEAR(mid.b, 0.25f, 1e-6f);
    EXPECT_NEAR(mid.a, 0.5f, 1e-6f);
    EXPECT_EQ(g.Evaluate(0.75f).a, 0.f);  // past the last alpha key
    EXPECT_EQ(g.Evaluate(-1.f), Color(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(g.Evaluate(2.f), Color(0.f, 0.f, 1.f, 0.f));
}

TEST(Gradient, DefaultsUnsortedKeysAndFixedMode) {
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::white());
    Gradient g({{Color(0.f, 1.f, 0.f), 1.f}, {Color(1.f, 0.f, 0.f), 0.f}, {Color(0.f, 0.f, 1.f), 0.5f}}, {});
    EXPECT_NEAR(g.Evaluate(0.75f).g, 0.5f, 1e-6f);
    EXPECT_NEAR(g.Evaluate(0.75f).b, 0.5f, 1e-6f);
    EXPECT_EQ(g.Evaluate(0.75f).a, 1.f);
    g.mode = Gradient::Mode::Fixed;
    EXPECT_EQ(g.Evaluate(0.75f), Color(0.f, 0.f, 1.f));
    EXPECT_EQ(g.Evaluate(0.49f), Color(1.f, 0.f, 0.f));
}

}  // namespace
