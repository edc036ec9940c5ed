/*
 * Checks the scalar helpers with hand-computed values, mainly at the edges: factors outside 0 to
 * 1, empty ranges, negative input and angles that wrap at 360 degrees.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"

using engine::Mathf;

namespace {

TEST(Mathf, InterpolationAndClamping) {
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Lerp(2.f, 4.f, 2.f), 4.f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.f, 4.f, 2.f), 6.f);
    EXPECT_EQ(Mathf::InverseLerp(2.f, 4.f, 3.f), 0.5f);
    // An empty range would divide by zero; the answer is defined as 0.
    EXPECT_EQ(Mathf::InverseLerp(2.f, 2.f, 3.f), 0.f);
    EXPECT_EQ(Mathf::MoveTowards(0.f, 10.f, 3.f), 3.f);
    EXPECT_EQ(Mathf::MoveTowards(0.f, -1.f, 3.f), -1.f);
    EXPECT_EQ(Mathf::Sign(0.f), 1.f);
    EXPECT_EQ(Mathf::Sign(-2.f), -1.f);
    EXPECT_NEAR(90.f * Mathf::Deg2Rad, 1.5707963f, 1e-6f);
    EXPECT_NEAR(Mathf::PI * Mathf::Rad2Deg, 180.f, 1e-4f);
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_FALSE(Mathf::Approximately(1.f, 1.001f));
}

TEST(Mathf, RepeatPingPongAndAngles) {
    EXPECT_NEAR(Mathf::Repeat(7.5f, 3.f), 1.5f, 1e-6f);
    EXPECT_NEAR(Mathf::Repeat(-0.5f, 3.f), 2.5f, 1e-6f);
    // The value climbs to 3 and comes back by the remaining 1, giving 2.
    EXPECT_NEAR(Mathf::PingPong(4.f, 3.f), 2.f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(1.f, 3.f), 1.f, 1e-6f);
    EXPECT_NEAR(Mathf::DeltaAngle(350.f, 10.f), 20.f, 1e-4f);
    EXPECT_NEAR(Mathf::DeltaAngle(10.f, 350.f), -20.f, 1e-4f);
    EXPECT_NEAR(Mathf::DeltaAngle(0.f, 180.f), 180.f, 1e-4f);
    // Half of the short 20 degree turn is added to 350, and the result is not wrapped back to 0.
    EXPECT_NEAR(Mathf::LerpAngle(350.f, 10.f, 0.5f), 360.f, 1e-4f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    float v = 0.f;
    float x = 0.f;
    for (int i = 0; i < 200; ++i) {
        // The velocity v is updated by the call and must be carried into the next one.
        x = Mathf::SmoothDamp(x, 10.f, v, 0.3f, 1.f / 60.f);
        ASSERT_LE(x, 10.f);
    }
    EXPECT_NEAR(x, 10.f, 1e-3f);
    // A speed limit caps the travel per step.
    v = 0.f;
    // At most 5 units per second for 0.1 s is 0.5 units.
    EXPECT_LE(Mathf::SmoothDamp(0.f, 100.f, v, 0.1f, 0.1f, 5.f), 0.5f + 1e-4f);
}

}  // namespace
