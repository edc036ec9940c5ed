// The green, the putt, the hole and the round's end.
#include <cmath>
#include <optional>

#include "RoundFixture.h"
#include "engine/render/SpriteRenderer.h"

namespace roundtest {
namespace {

using HS = GameManager::HoleScores;

// Plays rounds with known coin settings and records when onGameOver fires and what the last round
// report held. SetUp already builds the world, so the tests start straight with a drive.
class RoundEndTest : public RoundTest {
protected:
    void SetUp() override {
        RoundTest::SetUp();
        // ExpectedCoins leaves these two factors out, so both must be 1 for its totals to match.
        settings().baseCoinMultiplier = 1.f;
        settings().moneyMultiplier = 1.f;
        // Six different values, so the coins reveal which score was applied: 2 for a Birdie, 5 for
        // an Albatros, and 4, 6 and 8 for flying islands 0, 1 and 2.
        settings().holescoreMultipliers = {2, 3, 5, 4, 6, 8};
        nextRoundAtGameOver = true;
        BuildWorld();
        // Can only be added after BuildWorld, since gm is null until then.
        gm->onGameOver.Add([this] { m_gameOverAt = engine::Time::time(); });
        GameManager::onRoundReport.Add([this](const GameManager::RoundReport& r) { m_report = r; });
    }

    // Returns the first playground that has a pole and whose flag matches at this moment, or null.
    // A test that changes isFlying therefore also changes what a later call finds.
    PlaygroundMesh* Green(bool flying = false) {
        for (PlaygroundMesh* g : engine::Runtime::Instance().FindObjectsOfType<PlaygroundMesh>())
            if (g->isFlying == flying && g->pole()) return g;
        return nullptr;
    }
    // Ends the round and returns the end delay (time from the call to onGameOver).
    float EndDelay(const std::function<void()>& end) {
        // Cleared first, or the time of an earlier round would end the wait at once.
        m_gameOverAt.reset();
        // Taken before end() runs, so a game over raised inside that call measures as 0.
        const float start = engine::Time::time();
        end();
        EXPECT_TRUE(FramesUntil([&] { return m_gameOverAt.has_value(); }, 5.0));
        // Without a game over this returns 0, which a case expecting no delay would accept; the
        // expectation above is what fails then.
        return m_gameOverAt.value_or(start) - start;
    }
    // Each bird counts as 50 points of score. A score of 100 with two birds and multiplier 5 gives
    // (100 + 100) * 5 = 1000 coins, or 3000 with a ball that earns threefold. Call it before the
    // round is reset, because it reads the round's live values.
    int ExpectedCoins(int multiplier) const {
        return static_cast<int>(gm->earningMultiplier() * static_cast<float>((gm->GetScore() + gm->nbBirdShot * 50) * multiplier));
    }

    std::optional<float> m_gameOverAt;
    std::optional<GameManager::RoundReport> m_report;
};

TEST_F(RoundEndTest, HoleScoresDelaysAndCoinMultipliers) {
    PlaygroundMesh* green = Green();
    ASSERT_NE(green, nullptr);
    enum class Where { Fairway, Green };
    const struct {
        Where where;
        float time;
        bool flying;
        int island;
        HS score;
        int multiplier;  // 0: no earnings
        float delay;
    } cases[] = {
        {Where::Fairway, 0.1f, false, 0, HS::Albatros, 5, 3.f},
        {Where::Fairway, 0.5f, false, 0, HS::Albatros, 5, 3.f},  // never touched a green
        {Where::Green, 0.f, false, 0, HS::Birdie, 2, 2.f},
        {Where::Green, 0.f, true, 0, HS::FlyingLow, 4, 2.f},
        {Where::Green, 0.f, true, 1, HS::FlyingMid, 6, 2.f},
        {Where::Green, 0.f, true, 2, HS::FlyingHigh, 8, 2.f},
        {Where::Green, 0.f, true, 5, HS::None, 1, 0.f},  // unknown island: the putt counts as missed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(GameManager::HoleScoreName(c.score));
        Drive(20.f);
        Seconds(0.3);
        // Reports the landing directly instead of flying the ball there, so the score does not
        // depend on the physics.
        if (c.where == Where::Green) gm->PlaygroundLanding(green);
        // Set after the landing and before StopInHole, which shows that the score follows the
        // flags as they stand when the ball is holed.
        green->isFlying = c.flying;
        green->islandIndex = c.island;
        int coins = -1;
        const float delay = EndDelay([&] {
            gm->StopInHole(c.time);
            // Copied before another frame runs: game over starts the next round, which sets
            // lastEarnedCoins back to 0. The report is compared with this copy later.
            coins = gm->lastEarnedCoins();
            EXPECT_EQ(gm->holeScore(), c.score);
            EXPECT_EQ(coins, c.multiplier ? ExpectedCoins(c.multiplier) : 0);
        });
        // The tolerance is slightly more than one frame of 0.0167 s, the finest step in which the
        // delay can be seen.
        EXPECT_NEAR(delay, c.delay, 0.02f);
        ASSERT_TRUE(m_report.has_value());
        EXPECT_EQ(m_report->holeScore, c.score);
        EXPECT_EQ(m_report->lastEarnedCoins, coins);
        // The same green serves the next case and must be an ordinary one while that drive is
        // played. The island index can stay, as each case writes it.
        green->isFlying = false;
        Seconds(0.1);  // the scene controller has reset the round
        ASSERT_EQ(gm->gameState(), GameManager::GameState::None);
    }
}

TEST_F(RoundEndTest, PlainStopsGivingUpAndStopsBeforeTheShot) {
    PlaygroundMesh* green = Green();
    ASSERT_NE(green, nullptr);
    // A drive that stops on the fairway: coin multiplier 1, 0.7 s.
    Drive(20.f);
    Seconds(0.5);
    int distanceSeen = 0;
    gm->onDistanceChange.Add([&](int d) { distanceSeen = d; });
    EXPECT_NEAR(EndDelay([&] {
                    gm->StopGame();
                    EXPECT_EQ(gm->lastEarnedCoins(), ExpectedCoins(1));
                    // StopGame has to send the final distance to its listeners before it returns.
                    EXPECT_EQ(distanceSeen, gm->distance());
                }),
                0.7f, 0.02f);
    Seconds(0.1);
    // Giving up after a missed putt: at once, multiplier 1.
    Drive(20.f);
    // The landing alone moves the round to the putting state, so no putt has to be played for the
    // stop to count as giving up.
    gm->PlaygroundLanding(green);
    EXPECT_NEAR(EndDelay([&] {
                    gm->StopGame();
                    EXPECT_EQ(gm->lastEarnedCoins(), ExpectedCoins(1));
                }),
                0.f, 0.02f);
    Seconds(0.1);
    // No shot yet: no earnings, 0.7 s.
    EXPECT_NEAR(EndDelay([&] {
                    gm->StopGame();
                    EXPECT_EQ(gm->lastEarnedCoins(), 0);
                }),
                0.7f, 0.02f);
    // The level starts at 1 and rises with each round end, even the one without a shot: 1 + 3 = 4.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("levelIndex", 1), 4);  // three round ends
}

// Both drops touch the green before the ball is holed; only the time passed to StopInHole differs.
// 0.5 s is above the limit of 0.2 s and gives an Eagle, 0.1 s is below it and still counts as an
// Albatros.
TEST_F(RoundEndTest, EagleNeedsMoreThanAFifthOfASecondOnTheGreen) {
    PlaygroundMesh* green = Green();
    ASSERT_NE(green, nullptr);
    for (float time : {0.5f, 0.1f}) {
        Drive(20.f);
        // Drop the ball beside the hole so that it lands on the green.
        const engine::Vector2 hole = green->basketPosition();
        const engine::Vector2 up = (hole - centre()).Normalized();
        // The up direction turned a quarter clockwise, so it runs along the ground: (0, 1) becomes
        // (1, 0).
        const engine::Vector2 along{up.y, -up.x};
        ball->body->SetPosition(hole + up * 0.8f + along * 1.5f);
        ball->body->SetVelocity({0.f, 0.f});
        ASSERT_TRUE(FramesUntil([&] { return ball->isOnPlayground(); }, 3.0));
        // The ball has touched the green but not yet come to rest. Once the landing is reported,
        // the same hole would score as a Birdie.
        ASSERT_EQ(gm->gameState(), GameManager::GameState::Fairway);
        const float delay = EndDelay([&] { gm->StopInHole(time); });
        EXPECT_EQ(m_report->holeScore, time > 0.2f ? HS::Eagle : HS::Albatros);
        EXPECT_NEAR(delay, time > 0.2f ? 2.f : 3.f, 0.02f);
        Seconds(0.1);
    }
}

TEST_F(RoundEndTest, PuttAimRetryAndReset) {
    PlaygroundMesh* green = Green();
    ASSERT_NE(green, nullptr);
    Drive(20.f);
    gm->PlaygroundLanding(green);
    ASSERT_EQ(gm->gameState(), GameManager::GameState::Playground);
    ASSERT_TRUE(gm->m_predictionWorldPivot->gameObject()->activeSelf());

    // The pull is clamped to 0.3 of the screen; at zoom 5 the putt speed is then 40 x 0.3 = 12.
    gm->m_camera->targetOrthographicSize = 5.f;
    gm->PreparePlaygroundShot({0.5f, 0.f}, true);
    EXPECT_NEAR(gm->playgroundShotAxis().Magnitude(), 12.f, 1e-4f);
    EXPECT_NEAR(gm->playgroundShotAxis().x, 12.f, 1e-4f);

    // Dots: after every step with one frame per dot; after steps 2, 6, 10... with four.
    const auto& dots = gm->predictionDots();
    ASSERT_FALSE(dots.empty());
    for (int framesPerDot : {1, 4}) {
        gm->m_framesPerDot = framesPerDot;
        gm->PreparePlaygroundShot({0.1f, 0.1f}, true);
        // This pull is about 0.14 long, under the limit of 0.3, so it is not shortened.
        const engine::Vector2 v0 = gm->playgroundShotAxis();
        const float g = engine::Physics2D::gravity().Magnitude();
        const float dt = engine::Time::fixedDeltaTime;
        engine::Vector2 v = v0, p;
        size_t next = 0;
        for (int j = 0; j < static_cast<int>(dots.size()) * framesPerDot; ++j) {
            // Velocity changes before position, in the same order as the prediction. Swapping the
            // two lines would shift each point by g * dt * dt per step.
            v.y -= g * dt;
            p += v * dt;
            // With one frame per dot the remainder wanted is min(0, 2) = 0, so each step has a
            // dot. With four it is min(3, 2) = 2, and as j counts from zero the first dot shows
            // the third step.
            if (j % framesPerDot != std::min(framesPerDot - 1, 2)) continue;
            const engine::Vector3 at = dots[next++]->transform()->localPosition();
            EXPECT_NEAR(at.x, p.x, 1e-4f) << framesPerDot << " dot " << next;
            EXPECT_NEAR(at.y, p.y, 1e-4f) << framesPerDot << " dot " << next;
        }
        // Shows that the loop reached the last dot and left none unchecked.
        EXPECT_EQ(next, dots.size());
        EXPECT_FLOAT_EQ(dots[0]->color.a, 1.f);
    }

    // A release putts through the golfer's swing.
    gm->m_shotArea->onRelease.Invoke();
    ASSERT_TRUE(FramesUntil([&] { return !gm->m_predictionWorldPivot->gameObject()->activeSelf(); }, 2.0))
        << "the putt never left";
    EXPECT_TRUE(ball->useGravity);
    EXPECT_EQ(gm->gameState(), GameManager::GameState::Playground);

    // One more chance: back to the landing spot, lifted, retrying, the input armed after 0.2 s.
    gm->OneMoreChance();
    EXPECT_TRUE(ball->isRetrying);
    EXPECT_TRUE(gm->m_predictionWorldPivot->gameObject()->activeSelf());
    EXPECT_EQ(gm->playgroundShotAxis(), engine::Vector2{});
    // Counted before the 0.2 s are over, so without the putt's own handler. The same number after
    // the reset shows that this handler was removed.
    const size_t armed = gm->m_shotArea->onRelease.Count();
    Seconds(0.25);
    EXPECT_EQ(gm->m_shotArea->onRelease.Count(), armed + 1);
    gm->m_shotArea->onRelease.Invoke();
    ASSERT_TRUE(FramesUntil([&] { return !gm->m_predictionWorldPivot->gameObject()->activeSelf(); }, 2.0));

    // Giving up; the report counts both putts.
    gm->StopGame();
    // The report is already there when StopGame returns; no frame has run in between.
    ASSERT_TRUE(m_report.has_value());
    EXPECT_EQ(m_report->putts, 2);
    EXPECT_EQ(m_report->holeScore, HS::None);
    // Six frames are enough because giving up has no end delay; the 0.7 s of a plain stop would
    // not be over yet.
    Seconds(0.1);

    // The scene controller reset the round.
    EXPECT_EQ(gm->gameState(), GameManager::GameState::None);
    EXPECT_EQ(gm->holeScore(), HS::None);
    EXPECT_FALSE(gm->isPerfectShot());
    EXPECT_EQ(gm->totalRotation(), 0.f);
    EXPECT_EQ(gm->lastEarnedCoins(), 0);
    EXPECT_EQ(engine::Physics2D::gravity(), gm->baseGravity());
    EXPECT_EQ(gm->m_basketerBallPivot->localPosition(), (engine::Vector3{0.f, 496.478f, 0.f}));
    EXPECT_EQ(gm->m_basketerBallPivot->localScale(), (engine::Vector3{1.f, 1.f, 1.f}));
    EXPECT_EQ(gm->m_basketerPlanetPivot->localRotation(), 0.f);
    EXPECT_NEAR(ball->transform()->localPosition().x, 0.f, 0.01f);
    EXPECT_NEAR(ball->transform()->localPosition().y, 496.425f, 0.1f);  // back on the tee, settling
    EXPECT_EQ(gm->m_shotArea->onRelease.Count(), armed);  // the putt handlers are gone
    Seconds(0.6);
    // Exactly one handler: arming the drive again must not stack a second one, or one tap would
    // shoot twice.
    EXPECT_EQ(gm->m_shotArea->onPress.Count(), 1u);  // the drive is armed again
}

TEST_F(RoundEndTest, ResetReportsTheFirstGoldenBallRoundOnce) {
    datas().SetSelectedBallId(1);
    // The world was built in SetUp with the earlier selection, so the new ball has to be applied
    // by hand.
    gm->UpdateBall();
    for (bool expected : {true, false}) {
        Drive(20.f);
        gm->StopGame();
        // Called directly, ahead of the reset that follows game over, because the answer is the
        // return value: true for the first round with this ball, false for the second.
        EXPECT_EQ(gm->ResetGame(), expected);
        Seconds(1.0);
    }
    EXPECT_TRUE(datas().alreadyUsedAGoldenBall());
}

}  // namespace
}  // namespace roundtest
