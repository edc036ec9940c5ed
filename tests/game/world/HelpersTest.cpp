/*
 * Checks weighted random choice, the type draw of ground and air levels, linear range mapping and
 * 2D rotation against known answers. Tests that draw random numbers seed the engine's generator
 * first, so every run sees the same sequence.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Game/PlanetManager.h"
#include "Helpers/GeometryHelper.h"
#include "Helpers/MathHelper.h"
#include "engine/core/Random.h"

using Game::Helpers::GeometryHelper;
using Game::Helpers::MathHelper;
using Obstacle = PlanetManager::ObstacleType;

TEST(MathHelperTest, WeightedEdgeCases) {
    engine::Random::InitState(1);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(MathHelper::GetRandomWeighted({0, 0, 5}), 2);
        // With no weight at all the answer is index 0, the same as for an empty list, so callers
        // cannot tell these from a real first pick.
        EXPECT_EQ(MathHelper::GetRandomWeighted({0, 0, 0}), 0);
        EXPECT_EQ(MathHelper::GetRandomWeighted({}), 0);
        EXPECT_EQ(MathHelper::GetRandomWeighted({3}), 0);
        EXPECT_NE(MathHelper::GetRandomWeighted({4, 0, 4}), 1);
    }
}

TEST(MathHelperTest, WeightedFollowsTheWeights) {
    engine::Random::InitState(2);
    int counts[3] = {};
    const int n = 20000;
    for (int i = 0; i < n; ++i) ++counts[MathHelper::GetRandomWeighted({1, 3, 6})];
    // The weights add up to 10, giving shares of 0.1, 0.3 and 0.6. At 20000 draws the spread of
    // the first share is about 0.002, so the margin is wide.
    EXPECT_NEAR(counts[0] / double(n), 0.1, 0.015);
    EXPECT_NEAR(counts[1] / double(n), 0.3, 0.02);
    EXPECT_NEAR(counts[2] / double(n), 0.6, 0.02);
}

TEST(MathHelperTest, LevelConfigRandomType) {
    engine::Random::InitState(3);
    PlanetManager::LevelConfig empty;
    // A level whose weights are all zero must give None, not its first entry, Tree.
    PlanetManager::LevelConfig zeros{{{Obstacle::Tree, 0}, {Obstacle::Rocks, 0}}};
    PlanetManager::LevelConfig one{{{Obstacle::Tree, 0}, {Obstacle::Rocks, 0}, {Obstacle::Hightrise, 5}}};
    PlanetManager::AirLevelConfig air{{{PlanetManager::AirObstacleType::FlyingBasket, 2}}};
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(empty.GetRandomType(), Obstacle::None);
        EXPECT_EQ(zeros.GetRandomType(), Obstacle::None);
        EXPECT_EQ(one.GetRandomType(), Obstacle::Hightrise);
        EXPECT_EQ(air.GetRandomType(), PlanetManager::AirObstacleType::FlyingBasket);
    }
}

TEST(MathHelperTest, MapBetween) {
    struct Case {
        float value, vMin, vMax, rMin, rMax, expected;
    };
    // Values outside the source range are extended, not clamped: 15 in 0..10 gives 100 + 1.5 * 100
    // = 250. A falling target also works: 2 in 0..4 gives 1 - 0.5 * 2 = 0.
    for (const Case& c : {Case{5, 0, 10, 100, 200, 150}, Case{0, 0, 10, 100, 200, 100}, Case{10, 0, 10, 100, 200, 200},
                          Case{15, 0, 10, 100, 200, 250}, Case{2, 0, 4, 1, -1, 0}, Case{-1, -2, 0, 10, 20, 15}})
        EXPECT_FLOAT_EQ(MathHelper::MapBetween(c.value, c.vMin, c.vMax, c.rMin, c.rMax), c.expected);
}

TEST(GeometryHelperTest, RotateCounterClockwise) {
    const engine::Vector2 r = GeometryHelper::Rotate({1.f, 0.f}, 90.f);
    EXPECT_NEAR(r.x, 0.f, 1e-6f);
    EXPECT_NEAR(r.y, 1.f, 1e-6f);
    // A negative angle turns clockwise, so the downward vector swings to the left: about (-4.9,
    // -8.5).
    const engine::Vector2 back = GeometryHelper::Rotate({0.f, -9.81f}, -30.f);
    EXPECT_NEAR(back.x, -9.81f * std::sin(30.f * 0.017453292f), 1e-4f);
    EXPECT_NEAR(back.y, -9.81f * std::cos(30.f * 0.017453292f), 1e-4f);
}
