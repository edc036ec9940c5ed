/*
 * Checks the random generator's range rules, repeatability by seed and disc sampling, and the
 * bounds and smoothness of its noise function. The draws share one global state, so each test that
 * draws sets the seed first to stay reproducible. The noise takes no part in that state and must
 * give the same value whatever the seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"

using engine::Random;

namespace {

TEST(Random, FloatRangeIsClosedAndIntRangeHalfOpen) {
    Random::InitState(7);
    bool sawMax = false;
    bool sawMin = false;
    for (int i = 0; i < 20000; ++i) {
        const float f = Random::Range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
        const int n = Random::Range(0, 3);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3);
        sawMin |= n == 0;
        sawMax |= n == 2;
    }
    // With only three possible values, 20000 draws are ample to meet both ends, so a miss points
    // at the range and not at luck.
    EXPECT_TRUE(sawMin && sawMax);
    // A degenerate float interval is the bound itself, reversed bounds still bracket the value.
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    const float r = Random::Range(5.f, 1.f);
    EXPECT_TRUE(r >= 1.f && r <= 5.f);
    EXPECT_EQ(Random::Range(4, 4), 4);
    // Empty or reversed integer bounds give back the first argument, here 4.
    EXPECT_EQ(Random::Range(4, 2), 4);
    for (int i = 0; i < 1000; ++i) {
        // The minimum is written as a subtraction because 2147483648 does not fit an int literal.
        // The span of this range does not fit an int either, so computing it in int would
        // overflow.
        const int big = Random::Range(-2147483647 - 1, 2147483647);
        ASSERT_LT(big, 2147483647);
    }
}

TEST(Random, SameSeedRepeatsTheSequence) {
    // Mixes float, integer and disc draws, so a seed has to reproduce the three kinds in sequence.
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) out.push_back(Random::value() + static_cast<float>(Random::Range(0, 100)));
        out.push_back(Random::insideUnitCircle().x);
        return out;
    };
    Random::InitState(1234);
    const auto a = draw();
    Random::InitState(1234);
    const auto b = draw();
    Random::InitState(1235);
    const auto c = draw();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(Random, InsideUnitCircleCoversTheDisc) {
    Random::InitState(3);
    float maxLen = 0.f;
    for (int i = 0; i < 5000; ++i) {
        const float len = Random::insideUnitCircle().Magnitude();
        // The small margin allows for rounding in the length of a point on the rim.
        ASSERT_LE(len, 1.f + 1e-6f);
        maxLen = std::max(maxLen, len);
    }
    // About a tenth of the disc's area lies beyond radius 0.95, so 5000 even samples reach it
    // easily.
    EXPECT_GT(maxLen, 0.95f);
}

TEST(Random, PerlinNoiseIsContinuousBoundedAndFixed) {
    float lo = 1.f;
    float hi = 0.f;
    for (int i = 0; i < 20000; ++i) {
        // Runs from -40 to about 220, which takes in negative coordinates and many lattice cells.
        const float x = i * 0.013f - 40.f;
        const float y = i * 0.007f;
        const float n = Random::PerlinNoise(x, y);
        ASSERT_GE(n, 0.f);
        ASSERT_LE(n, 1.f);
        // Small steps make small changes.
        ASSERT_NEAR(Random::PerlinNoise(x + 1e-3f, y), n, 0.01f);
        ASSERT_NEAR(Random::PerlinNoise(x, y + 1e-3f), n, 0.01f);
        lo = std::min(lo, n);
        hi = std::max(hi, n);
    }
    EXPECT_LT(lo, 0.25f);  // it actually varies
    EXPECT_GT(hi, 0.75f);
    EXPECT_FLOAT_EQ(Random::PerlinNoise(3.f, 5.f), 0.5f);  // zero on the lattice
    // Independent of the seed, and fine with huge or broken inputs.
    const float before = Random::PerlinNoise(1.37f, 0.f);
    Random::InitState(99);
    EXPECT_EQ(Random::PerlinNoise(1.37f, 0.f), before);
    // 0.5 is also the answer for lattice points and NaN; a different value shows that the seed
    // comparison used real noise.
    EXPECT_NE(before, 0.5f);
    const float far = Random::PerlinNoise(1e30f, -1e30f);
    EXPECT_TRUE(far >= 0.f && far <= 1.f);
    EXPECT_EQ(Random::PerlinNoise(NAN, 0.f), 0.5f);
}

}  // namespace
