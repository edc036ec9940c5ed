// Every pond of every shipped planet can be landed in.
#include <cmath>
#include <optional>

#include "RoundFixture.h"
#include "World/SectorGeometry.h"
#include "World/WaterMesh.h"

namespace roundtest {
namespace {

class WaterLandingTest : public RoundTest, public ::testing::WithParamInterface<int> {};

// A ball dropped just above the middle of each pond falls into it: the round ends with the
// landing `Water` and the ball sunk, never resting on ground laid over the pond.
TEST_P(WaterLandingTest, ABallDroppedOnEachPondLandsInWater) {
    const int world = GetParam();
    datas().UnlockWorld(world);
    datas().SetSelectedWorldId(world);
    nextRoundAtGameOver = true;
    BuildWorld();
    std::optional<GameManager::RoundReport> report;
    GameManager::onRoundReport.Add([&](const GameManager::RoundReport& r) { report = r; });
    std::vector<WaterMesh*> ponds = engine::Runtime::Instance().FindObjectsOfType<WaterMesh>();
    ASSERT_FALSE(ponds.empty());
    for (WaterMesh* pond : ponds) {
        SCOPED_TRACE("planet " + std::to_string(world) + ", " + pond->gameObject()->name() + " at " +
                     std::to_string(pond->startAngle));
        report.reset();
        Drive(20.f);
        const float mid = (pond->startAngle + pond->angle * 0.5f) * SectorGeometry::deg2Rad;
        const engine::Vector3 above = pond->transform()->TransformPoint(SectorGeometry::Point(pond->endRadius + 0.4f, mid));
        ball->body->SetPosition({above.x, above.y});
        ball->body->SetVelocity({0.f, 0.f});
        ASSERT_TRUE(FramesUntil([&] { return report.has_value(); }, 8.0));
        EXPECT_STREQ(report->landingName(), "Water");
        EXPECT_TRUE(ball->isInWater());
        ASSERT_TRUE(FramesUntil([&] { return gm->gameState() == GameManager::GameState::None; }, 2.0));
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedPlanets, WaterLandingTest, ::testing::Values(0, 1, 2, 3));

}  // namespace
}  // namespace roundtest
