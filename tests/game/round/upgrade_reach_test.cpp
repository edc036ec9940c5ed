// What the upgrades buy: from records held at rising Strength and Speed levels, the same taps
// launch the ball faster and carry it farther, and every launch flies at the formula's speed.
#include <algorithm>
#include <vector>

#include "RoundFixture.h"
#include "UI/UIShopButton.h"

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

}  // namespace
}  // namespace roundtest
