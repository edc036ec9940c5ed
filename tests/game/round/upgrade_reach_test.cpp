// What the upgrades buy: from records held at rising Strength and Speed levels, the same taps
// launch the ball faster and carry it farther, and every launch flies at the formula's speed.
#include <algorithm>
#include <vector>

#include "RoundFixture.h"
#include "UI/UIShopButton.h"
#include "engine/physics/PhysicsUnits.h"

namespace roundtest {
namespace {

struct DriveResult {
    float launchSpeed = 0.f;
    int distance = 0;
};

class UpgradeReachTest : public RoundTest {
protected:
    // One non-perfect drive at `angle` with the given levels, from the same random state.
    DriveResult DriveAt(int level, float angle, uint32_t seed) {
        auto& datas = m_app->datas();
        datas.SetUpgradeLevel(static_cast<int>(Game::UI::UIShopButton::UpgradeType::Strength), level);
        datas.SetUpgradeLevel(static_cast<int>(Game::UI::UIShopButton::UpgradeType::Speed), level);
        engine::Random::InitState(seed);
        DriveResult out;
        Drive(angle);
        out.launchSpeed = ball->body->velocity().Magnitude();
        // The drive ends where the ball stops, or where it comes to rest on a green (no putt here).
        EXPECT_TRUE(FramesUntil([&] { return !gm->isPlaying() || gm->gameState() == GameManager::GameState::Playground; },
                                120.0))
            << "level " << level << " never stopped";
        out.distance = gm->GetScore();
        if (gm->isPlaying()) gm->StopGame();
        Seconds(3.0);  // past the round's end delay
        gm->ResetGame();
        Frames(2);
        return out;
    }
};

TEST_F(UpgradeReachTest, EveryLevelLaunchesFasterAndDrivesFarther) {
    nextRoundAtGameOver = false;
    BuildWorld();
    const auto& game = m_app->config().game;
    const float angle = 24.f;  // outside the perfect window
    const float gauge = GameManager::GaugeFactor(angle);
    const int levels[] = {0, 4, 8, 14, 20, 30};
    float lastSpeed = 0.f;
    int lastMedian = -1;
    for (int level : levels) {
        std::vector<int> distances;
        for (uint32_t seed : {11u, 12u, 13u, 14u, 15u}) {
            const DriveResult d = DriveAt(level, angle, seed);
            const float formula = gauge * (game.GetPower(level) + game.GetBonusPower(level));
            // The launch draws a factor in [0.95, 1.05]; nothing in between clips it.
            EXPECT_GE(d.launchSpeed, 0.95f * formula * 0.999f) << "level " << level;
            EXPECT_LE(d.launchSpeed, 1.05f * formula * 1.001f) << "level " << level;
            EXPECT_GT(d.launchSpeed, lastSpeed * 0.95f) << "level " << level;
            distances.push_back(d.distance);
        }
        std::sort(distances.begin(), distances.end());
        const int median = distances[distances.size() / 2];
        EXPECT_GT(median, lastMedian) << "level " << level << " drove no farther than the level before";
        lastMedian = median;
        lastSpeed = gauge * (game.GetPower(level) + game.GetBonusPower(level));
    }
}

// The fastest launch the authored tuning gives: Strength and Speed at level 50 (past what the
// economy reaches in 600 rounds), the strongest ball modifier, a perfect tap at the gauge's best
// and the top of the random factor. The physics lets it through at every step length the game
// uses, with room to spare, so no drive is ever clipped.
TEST(UpgradeReach, TheFastestLaunchOfTheTuningIsNeverClipped) {
    Game::GameConfig config;
    std::string error;
    ASSERT_TRUE(config.Load(std::string(PLANETEE_SOURCE_DIR) + "/GameAssets/Data", error)) << error;
    const auto& game = config.game;
    const int top = 50;
    float fastest = 0.f;
    // Ball modifiers: power x2 (ball 2) or x3 (ball 3), speed x2 (ball 4), none.
    for (const auto& [power, speed] : {std::pair{1.f, 1.f}, {2.f, 1.f}, {3.f, 1.f}, {1.f, 2.f}})
        fastest = std::max(fastest, game.GetPower(top) * power + game.GetBonusPower(top) * speed);
    fastest *= 1.2f * 1.05f;  // the perfect boost and the launch's random factor
    for (float dt : {1.f / 60.f, 0.02f}) {
        const float limit = static_cast<float>(engine::PhysicsWorld::maxSubSteps) * engine::PhysicsUnits::MaxSpeed(dt);
        EXPECT_LT(fastest * 2.f, limit) << "fastest launch " << fastest << " units/s, step " << dt;
    }
}

}  // namespace
}  // namespace roundtest
