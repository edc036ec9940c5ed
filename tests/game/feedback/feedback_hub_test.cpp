// The play scene's effect hub as the main scene wires it: every effect has its system, the
// gauge verdict, the landing bursts by speed and the coin bursts by amount.
#include <cmath>

#include "Game/FeedbackManager.h"
#include "Game/ScreenShake.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/round/RoundFixture.h"

namespace roundtest {
namespace {

// Fixture for the effect hub tests. fx() dereferences gm->feedback with no null check, so each
// test calls BuildWorld() before using it.
class FeedbackHubTest : public RoundTest {
protected:
    FeedbackManager& fx() { return *gm->feedback; }
};

TEST_F(FeedbackHubTest, TheSceneGivesEveryEffectItsPieces) {
    BuildWorld();
    // ASSERT rather than EXPECT: the test has to end here on a null hub, because fx() on the next
    // line dereferences it.
    ASSERT_NE(gm->feedback, nullptr);
    const FeedbackManager& f = fx();
    // Held as const void* so that pointers to unrelated types fit in one loop. The position in the
    // list is the number a failure prints, counted from zero: "piece 16" is m_ballTrail.
    const void* pieces[] = {f.m_cameraShake,
                            f.m_mainPanel,
                            f.m_shotBallParticles,
                            f.m_perfectShotUIParticles,
                            f.m_preparePerfectShotParticlesClub,
                            f.m_preparePerfectShotParticlesClub2,
                            f.m_preparePerfectShotParticlesBall,
                            f.m_preparePerfectShotParticlesBall2,
                            f.m_perfectShotParticlesBall,
                            f.m_perfectShotParticlesBall2,
                            f.m_gaugeShotTextContainer,
                            f.m_gaugeShotText,
                            f.m_sunBurstContainer,
                            f.m_gaugeArrowFeedbackContainer,
                            f.m_gaugeArrowFeedbackImage,
                            f.m_clubHouseContainer,
                            f.m_ballTrail,
                            f.m_impactGroundLow,
                            f.m_impactGroundMedium,
                            f.m_impactGroundHigh,
                            f.m_impactGroundExtraHigh,
                            f.m_landPlaygroundParticles,
                            f.m_landSandParticles,
                            f.m_landWaterParticles,
                            f.m_landFairwayParticles,
                            f.m_onGoldenPopParticles,
                            f.m_goldenBallParticles,
                            f.m_collectCoinsParticles,
                            f.m_collectCoinsExplosionParticles,
                            f.m_characterUnlockParticles,
                            f.m_orbitClubParticles,
                            f.m_orbitClubExplosionParticles,
                            f.m_groundSmashParticles,
                            f.m_planetImage,
                            f.m_whiteFlashImage,
                            f.m_birdSmashParticles};
    // EXPECT lets the loop go on, so one run reports every missing piece.
    for (size_t i = 0; i < std::size(pieces); ++i) EXPECT_NE(pieces[i], nullptr) << "piece " << i;
}

TEST_F(FeedbackHubTest, TheOrbitSmashShakesWithoutAFlashAndItsStopClearsThePlanetImage) {
    BuildWorld();
    fx().PlayOrbitShot();
    EXPECT_EQ(fx().ballSpeed, 60000.f);
    fx().PlayOrbitShotBallParticles();
    // The alpha is read after each of the ten frames, since a short flash could have faded again
    // before a single check at the end.
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        ASSERT_EQ(fx().m_whiteFlashImage->color().a, 0.f) << "no flash on the smash, frame " << i;
    }
    // Raised by hand so that the zero checked below has to come from StopOrbitShot(), not from an
    // image that was never shown.
    fx().m_planetImage->SetAlpha(1.f);
    fx().StopOrbitShot();
    EXPECT_EQ(fx().m_planetImage->color().a, 0.f);
    EXPECT_EQ(fx().ballSpeed, 0.f);
}

TEST_F(FeedbackHubTest, GaugeVerdictByArrowAngle) {
    BuildWorld();
    const auto& game = settings();
    // The middle of the configured range, so this case still holds when the perfect angles are
    // retuned. The other angles are fixed numbers.
    const float perfect = (game.minPerfectAngle + game.maxPerfectAngle) * 0.5f;
    // The fixed angles mirror each other around 30: 14.5 and 45.5 are 15.5 away and give "Great!",
    // while 14 and 46 are 16 away and give "Cool!".
    struct Case {
        float angle;
        const char* verdict;
    } cases[] = {{perfect, "Perfect!"}, {14.f, "Cool!"}, {46.f, "Cool!"}, {14.5f, "Great!"}, {45.5f, "Great!"}, {5.f, "Cool!"}};
    for (const Case& c : cases) {
        fx().OnShotGaugeStop(c.angle);
        EXPECT_EQ(fx().m_gaugeShotText->text(), c.verdict) << c.angle;
        // Resets the hub so that the next angle is not judged on top of this verdict.
        fx().ResetFeedbacks();
    }
}

TEST_F(FeedbackHubTest, FairwayLandingPicksTheImpactBySpeed) {
    BuildWorld();
    FeedbackManager& f = fx();
    // 249 and 250 sit on either side of a step: 249 still plays the medium impact, 250 already the
    // high one.
    struct Case {
        float speed;
        engine::ParticleSystem* played;  // null: none
    } cases[] = {{1.f, nullptr},
                 {1.5f, f.m_impactGroundLow},
                 {50.f, f.m_impactGroundMedium},
                 {249.f, f.m_impactGroundMedium},
                 {250.f, f.m_impactGroundHigh},
                 {500.f, f.m_impactGroundExtraHigh}};
    engine::ParticleSystem* impacts[] = {f.m_impactGroundLow, f.m_impactGroundMedium, f.m_impactGroundHigh,
                                         f.m_impactGroundExtraHigh};
    for (const Case& c : cases) {
        // Clears what the previous case left playing. Both 50 and 249 expect the medium impact, so
        // without this the second could pass on the first one's leftovers.
        for (auto* s : impacts) s->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
        f.PlayLandFairwayParticles(0.f, {3.f, -4.f, 0.f}, c.speed);
        // Comparing the two booleans checks both sides at once: the expected system plays and the
        // others stay idle. With a null entry all four must be idle.
        for (auto* s : impacts) EXPECT_EQ(s->isPlaying(), s == c.played) << c.speed;
    }
}

TEST_F(FeedbackHubTest, CoinBurstGrowsWithThePowerThreeQuartersOfTheCoins) {
    BuildWorld();
    FeedbackManager& f = fx();
    // 10000 coins give 1000 and 16 give 8. The larger amount goes first, so the second pass also
    // shows that the count and rate come down again.
    for (float coins : {10000.f, 16.f}) {
        f.OnCollectCoinFeedback(coins);
        const float expected = std::pow(coins, 0.75f);
        EXPECT_NEAR(f.m_collectCoinsExplosionParticles->emission.GetBurst(0).count.constant(), expected, 0.5f);
        EXPECT_NEAR(f.m_collectCoinsParticles->emission.rateOverTime.constant(), expected, 0.5f);
        EXPECT_TRUE(f.m_collectCoinsExplosionParticles->isPlaying());
        Frames(2);
        // The 10000-coin burst asks for exactly 1000 particles, so it reaches this limit without
        // being allowed past it.
        EXPECT_LE(f.m_collectCoinsExplosionParticles->particleCount(), 1000);
        EXPECT_GT(f.m_collectCoinsExplosionParticles->particleCount(), 0) << "stepped by the interface";
        Seconds(2.0);
    }
}

}  // namespace
}  // namespace roundtest
