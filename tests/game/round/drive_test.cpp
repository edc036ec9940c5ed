// The drive: the gauge, the perfect window, the ball modifiers, the radial gravity and distance.
#include <cmath>
#include <functional>

#include "Automation/InvariantChecker.h"
#include "Automation/RoundReportWriter.h"
#include "Game/Basketer.h"
#include "Game/FeedbackManager.h"
#include "Game/GolferTeeBall.h"
#include "RoundFixture.h"
#include "Types/MissionType.h"
#include "UI/UISounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace roundtest {
namespace {

float AngleBetween(engine::Vector2 a, engine::Vector2 b) { return engine::Vector2::Angle(a, b); }

// Checks, right after the round controller steered it, that gravity points at the planet centre.
class GravityProbe : public engine::Component {
public:
    GameManager* gm = nullptr;
    int steps = 0;
    int fairwaySteps = 0;
    float worstError = 0.f;
    int executionOrder() const override { return 50; }
    void FixedUpdate() override {
        ++steps;
        if (gm->gameState() != GameManager::GameState::Fairway) return;
        ++fairwaySteps;
        const engine::Vector3 c = gm->m_planet->transform()->position();
        const engine::Vector2 toCentre = engine::Vector2{c.x, c.y} - gm->m_ball->body->position();
        worstError = std::max(worstError, AngleBetween(engine::Physics2D::gravity(), toCentre));
    }
};

TEST(DriveRules, GaugeFactorIsOneAtThirtyAndHalfAtTheEnds) {
    const struct {
        float angle, factor;
    } cases[] = {{30.f, 1.f}, {0.f, 0.5f}, {60.f, 0.5f}, {15.f, 0.75f}, {45.f, 0.75f}, {6.f, 0.6f}, {54.f, 0.6f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(GameManager::GaugeFactor(c.angle), c.factor) << c.angle;
}

TEST(DriveRules, PerfectWindowIsStrict) {
    const struct {
        float angle;
        bool perfect;
    } cases[] = {{28.f, false}, {34.f, false},  {28.001f, true}, {33.999f, true},
                 {31.f, true},  {27.9f, false}, {34.1f, false}};
    for (const auto& c : cases) EXPECT_EQ(GameManager::IsPerfectAngle(c.angle, 28.f, 34.f), c.perfect) << c.angle;
}

TEST(DriveRules, StepAngleWrapsThroughTheBottomWithoutAJump) {
    // A point going clockwise around the circle in 7° steps, two laps.
    float last = 0.f;
    float total = 0.f;
    for (int i = 1; i <= 2 * 360 / 4; ++i) {
        const float t = static_cast<float>(i) * 4.f * 0.017453292f;
        const engine::Vector2 p{500.f * std::sin(t), 500.f * std::cos(t)};
        const float a = GameManager::SignedAngleFromUp(p);
        const float d = GameManager::StepAngle(last, a);
        ASSERT_NEAR(d, 4.f, 1e-2f) << "step " << i;
        last = a;
        total += d;
    }
    EXPECT_NEAR(total, 720.f, 0.1f);
    EXPECT_FLOAT_EQ(GameManager::StepAngle(179.f, -179.f), -2.f);
    EXPECT_FLOAT_EQ(GameManager::StepAngle(-179.f, 179.f), 2.f);
    EXPECT_FLOAT_EQ(GameManager::SignedAngleFromUp({0.f, 0.f}), 0.f);
    EXPECT_GT(GameManager::SignedAngleFromUp({-1.f, 0.f}), 0.f);  // left of the vertical is positive
}

TEST_F(RoundTest, BallModifiersFollowTheSelectedBall) {
    BuildWorld();
    const struct {
        int ball;
        float speed, power, earning;
        int bounce;
    } cases[] = {{0, 1, 1, 1, 1}, {1, 1, 1, 3, 1}, {2, 1, 2, 1, 1}, {3, 1, 3, 3, 1},
                 {4, 2, 1, 1, 1}, {5, 1, 1, 1, 2}, {9, 1, 1, 1, 1}, {0, 1, 1, 1, 1}};
    for (const auto& c : cases) {
        datas().SetSelectedBallId(c.ball);
        gm->UpdateBall();
        EXPECT_FLOAT_EQ(gm->speedMultiplier(), c.speed) << c.ball;
        EXPECT_FLOAT_EQ(gm->powerMultiplier(), c.power) << c.ball;
        EXPECT_FLOAT_EQ(gm->earningMultiplier(), c.earning) << c.ball;
        EXPECT_EQ(gm->bounceMultiplier(), c.bounce) << c.ball;
    }
}

TEST_F(RoundTest, TapAtTheWindowEdgesIsNotPerfect) {
    nextRoundAtGameOver = true;
    BuildWorld();
    for (float angle : {28.f, 34.f, 31.f}) {
        Drive(angle);
        EXPECT_EQ(gm->isPerfectShot(), angle == 31.f) << angle;
        gm->StopGame();
        Seconds(1.0);  // the scene controller resets the round after the end delay
    }
}

// The perfect-shots mission moves by one for each perfect drive, whichever way it starts, and
// never for a plain one.
TEST_F(RoundTest, EveryPerfectDriveMovesThePerfectShotsMissionOnce) {
    nextRoundAtGameOver = true;
    BuildWorld();
    const int mission = static_cast<int>(Game::Types::MissionType::hit_perfect);
    const struct {
        const char* name;
        float angle;
        void (GameManager::*force)();
        int added;
    } cases[] = {{"plain tap", 20.f, nullptr, 0},
                 {"perfect tap", 31.f, nullptr, 1},
                 {"debug perfect start", 0.f, &GameManager::ForcePerfectGame, 1},
                 {"orbit shot", 0.f, &GameManager::ForceOrbitShot, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = datas().GetMissionProgression(mission);
        Seconds(0.6);
        if (c.force)
            std::invoke(c.force, gm);  // the controller taps by itself inside the window
        else
            TapAt(c.angle);
        ASSERT_TRUE(FramesUntil(
            [&] { return gm->gameState() == GameManager::GameState::Fairway || gm->isPlayingOrbitalShot(); }, 6.0));
        EXPECT_EQ(datas().GetMissionProgression(mission) - before, c.added);
        if (gm->isPlayingOrbitalShot()) {
            gm->StopOrbit();
            gm->m_mainSceneManager->ResetGame();
        } else {
            gm->StopGame();
        }
        Seconds(1.0);
        EXPECT_EQ(datas().GetMissionProgression(mission) - before, c.added) << "nothing more until the next drive";
    }
}

// The launch's trusted time answers after the round controller has started; the day missions take
// the day counts it leaves, at once rather than at the next launch.
TEST_F(RoundTest, TheDayMissionsFollowTheCountsOfTheTrustedTime) {
    BuildWorld();
    const int consecutive = static_cast<int>(Game::Types::MissionType::consecutive_days);
    const int total = static_cast<int>(Game::Types::MissionType::play_x_day);
    EXPECT_EQ(datas().GetMissionProgression(consecutive), 0);
    datas().SetConsecutiveDaysLaunches(3);
    datas().SetTotalDaysLaunches(5);
    Game::ApplicationManager::onUTCTimeUpdated.Invoke();
    EXPECT_EQ(datas().GetMissionProgression(consecutive), 3);
    EXPECT_EQ(datas().GetMissionProgression(total), 5);
    datas().SetConsecutiveDaysLaunches(1);  // a day missed: the mission keeps its best run
    Game::ApplicationManager::onUTCTimeUpdated.Invoke();
    EXPECT_EQ(datas().GetMissionProgression(consecutive), 3);
}

// The tap sounds the gauge: the perfect sound inside the window, the other one outside it.
TEST_F(RoundTest, TheTapPlaysTheGaugeSoundOfItsWindow) {
    Game::UI::UISounds* sounds;
    const std::string folder = engine::AudioClip::folder();
    {
        engine::ConstructionScope scope;
        engine::AudioClip::SetFolder(std::string(PLANETEE_BINARY_DIR) + "/assets/audio");
        sounds = Game::UI::UISounds::Create();
    }
    nextRoundAtGameOver = true;
    BuildWorld();
    for (float angle : {31.f, 20.f}) {
        SCOPED_TRACE(angle);
        sounds->m_jaugePerfectSound->Stop();
        sounds->m_jaugeNonPerfectSound->Stop();
        Seconds(0.6);
        TapAt(angle);
        EXPECT_EQ(sounds->m_jaugePerfectSound->isPlaying(), angle == 31.f);
        EXPECT_EQ(sounds->m_jaugeNonPerfectSound->isPlaying(), angle != 31.f);
        ASSERT_TRUE(FramesUntil([&] { return gm->gameState() == GameManager::GameState::Fairway; }, 4.0));
        gm->StopGame();
        Seconds(1.0);
    }
    engine::AudioClip::SetFolder(folder);
}

// A drive that ends while the fire burns leaves no stale fire flag: the reset puts the fire out
// and clears it, so the next perfect drive lights the fire again.
TEST_F(RoundTest, TheResetClearsTheFireWithItsVisuals) {
    nextRoundAtGameOver = true;
    BuildWorld();
    engine::ParticleSystem* fire = gm->feedback->m_perfectShotParticlesBall2;
    ASSERT_NE(fire, nullptr);
    for (int drive = 0; drive < 2; ++drive) {
        SCOPED_TRACE(drive);
        Drive(31.f);
        ASSERT_TRUE(FramesUntil([&] { return gm->fireTrailActive; }, 2.0));
        EXPECT_TRUE(fire->isPlaying());
        gm->StopGame();  // the ball is still fast
        Seconds(1.0);    // the scene controller resets the round after the end delay
        ASSERT_EQ(gm->gameState(), GameManager::GameState::None);
        EXPECT_FALSE(gm->fireTrailActive);
        EXPECT_FALSE(fire->isPlaying());
    }
}

// The landing and bird-smash effects start their particles with the planet's gradients.
TEST_F(RoundTest, EffectsTakeThePlanetsColourGradients) {
    BuildWorld();
    const Game::GameAssets::WorldData& world = Game::ApplicationManager::assets().planets.at(datas().selectedWorldId());
    const struct {
        engine::ParticleSystem* system;
        const engine::Gradient* gradient;
    } cases[] = {{gm->feedback->m_landWaterParticles, &world.landParticlesColor.at(2)},
                 {gm->feedback->m_birdSmashParticles, &world.birdsColor}};
    for (const auto& c : cases) {
        ASSERT_NE(c.system, nullptr);
        const engine::MinMaxGradient& start = c.system->main.startColor;
        EXPECT_EQ(start.mode, engine::MinMaxGradient::Mode::Gradient);
        for (float t : {0.f, 0.5f, 1.f}) EXPECT_EQ(start.gradient().Evaluate(t), c.gradient->Evaluate(t)) << t;
    }
}

// At the tee the ball lies still on the tee box, and the golfer shows it at its club head (the
// round's own ball is hidden until the hit shows it); after the hit only the flying ball shows.
TEST_F(RoundTest, BallRestsOnTheTeeAndTheGolferAddressesItUntilTheHit) {
    BuildWorld();
    auto* teeBall = gm->m_basketer->gameObject()->GetComponentInChildren<GolferTeeBall>();
    ASSERT_NE(teeBall, nullptr);
    Seconds(3.0);
    const engine::Vector2 rest = ball->body->position() - centre();
    EXPECT_NEAR(rest.x, 0.f, 1e-3f);
    EXPECT_NEAR(rest.y, 496.425f, 0.01f);
    EXPECT_FALSE(ball->renderer->enabled());
    EXPECT_TRUE(teeBall->sprite->enabled());
    const engine::Vector3 shown = teeBall->transform()->position() - gm->m_planet->transform()->position();
    EXPECT_NEAR(shown.x, rest.x, 0.02f);
    EXPECT_NEAR(shown.y, rest.y, 0.02f);

    Drive(20.f);
    Frames(1);
    EXPECT_TRUE(ball->renderer->enabled());
    EXPECT_FALSE(teeBall->sprite->enabled());
}

TEST_F(RoundTest, GravityPointsAtThePlanetCentreAtEveryStepOfADrive) {
    BuildWorld();
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<GravityProbe>();
    probe->gm = gm;
    // A drive that ends on the fairway (at 31 degrees the ball drops into a cup on its way).
    Drive(30.f);
    ASSERT_TRUE(FramesUntil([&] { return !gm->isPlaying(); }, 90.0)) << "the drive never ended";
    EXPECT_GT(probe->fairwaySteps, 50);
    EXPECT_LT(probe->worstError, 0.5f);
    EXPECT_GT(gm->totalRotation(), 0.f);
    EXPECT_EQ(gm->distance(), static_cast<int>(gm->totalRotation() / 360.f * gm->planetPerimeter()));
    EXPECT_EQ(gm->GetScore(), std::abs(gm->distance()));
}

// Should a drive still end deep inside the planet, the round says so: its stop is "Buried" and
// the invariant checker counts it once.
TEST_F(RoundTest, ADriveFoundInsideThePlanetEndsAsBuried) {
    BuildWorld();
    auto* checker = Game::Automation::InvariantChecker::Install();
    Drive(20.f);
    checker->CheckAll();
    const int before = checker->violations(Game::Automation::InvariantChecker::Invariant::Buried);
    ball->body->SetPosition(centre() + engine::Vector2{0.f, 470.f});
    ball->body->SetVelocity({5.f, 0.f});
    ASSERT_TRUE(FramesUntil([&] { return !gm->isPlaying(); }, 5.0));
    EXPECT_TRUE(ball->wasBuried());
    EXPECT_STREQ(Game::Automation::RoundReportWriter::StopKind(*gm), "Buried");
    for (int i = 0; i < 3; ++i) checker->CheckAll();
    EXPECT_EQ(checker->violations(Game::Automation::InvariantChecker::Invariant::Buried), before + 1);
}

// Carries the ball around the planet by hand, clockwise, a given number of physics steps, before
// the round controller measures it in the same step.
class OrbitCarrier : public engine::Component {
public:
    GameManager* gm = nullptr;
    float radius = 0.f;
    float degreesPerStep = 3.f;
    float angle = 0.f;
    int stepsLeft = 0;
    int executionOrder() const override { return -200; }
    void FixedUpdate() override {
        if (stepsLeft <= 0) return;
        --stepsLeft;
        angle += degreesPerStep;
        const float t = angle * 0.017453292f;
        const engine::Vector3 c = gm->m_planet->transform()->position();
        gm->m_ball->body->SetPosition({c.x + radius * std::sin(t), c.y + radius * std::cos(t)});
    }
};

TEST_F(RoundTest, ASecondLapAddsThreeHundredSixtyDegreesAndOneCircumference) {
    BuildWorld();
    Drive(20.f);
    ball->body->SetIsKinematic(true);
    ball->body->SetVelocity({0.f, 0.f});
    auto* carrier = engine::GameObject::Create("Carrier")->AddComponent<OrbitCarrier>();
    carrier->gm = gm;
    carrier->radius = gm->m_planet->endRadius() + 300.f;
    carrier->angle = -GameManager::SignedAngleFromUp(ball->body->position() - centre());
    const int stepsPerLap = static_cast<int>(360.f / carrier->degreesPerStep);
    auto lap = [&] {
        carrier->stepsLeft = stepsPerLap;
        ASSERT_TRUE(FramesUntil([&] { return carrier->stepsLeft == 0; }, 30.0));
        Frames(2);
    };
    lap();
    const float rotation1 = gm->totalRotation();
    const int distance1 = gm->distance();
    EXPECT_GE(rotation1, 359.9f);
    lap();
    EXPECT_NEAR(gm->totalRotation() - rotation1, 360.f, 0.05f);
    EXPECT_NEAR(static_cast<float>(gm->distance() - distance1), gm->planetPerimeter(), 1.5f);
    EXPECT_NEAR(gm->planetPerimeter(), 2.f * 3.1415927f * gm->m_planet->endRadius(), 0.01f);
}

}  // namespace
}  // namespace roundtest

namespace roundtest {
namespace {

// A drive that came to rest on a green behind its hole (the hole is turned to the near side),
// then a change of planet: the round controller's last green and the ball's were the destroyed
// planet's, so the next drive turned that hole back and the next hole punched that basket, both
// in freed memory (crashes after travel; the sanitized build reports them at once).
TEST_F(RoundTest, AfterAChangeOfPlanetNothingReachesTheOldPlanetsGreens) {
    BuildWorld();
    PlaygroundMesh* green = nullptr;
    float greenMiddle = 1e9f;
    for (PlaygroundMesh* g : engine::Runtime::Instance().FindObjectsOfType<PlaygroundMesh>()) {
        float middle = 0.f, width = 0.f;
        g->GetLimits(middle, width);
        if (!g->isFlying && g->pole() && middle > 0.f && middle < greenMiddle) green = g, greenMiddle = middle;
    }
    ASSERT_NE(green, nullptr);
    Drive(24.f);
    // Drop the ball on the green past its hole and let it come to rest there.
    const engine::Vector2 hole = green->basketPosition();
    const engine::Vector2 up = (hole - centre()).Normalized();
    const engine::Vector2 forward{up.y, -up.x};
    ball->body->SetPosition(hole + up * 0.8f + forward * 3.f);
    ball->body->SetVelocity({0.f, 0.f});
    ASSERT_TRUE(FramesUntil([&] { return gm->gameState() == GameManager::GameState::Playground; }, 5.0));
    ASSERT_EQ(ball->playground(), green);
    gm->StopGame();  // the player gives up on the green
    Seconds(3.0);
    gm->ResetGame();
    m_app->datas().SetSelectedWorldId(1);
    gm->UpdateWorld();
    Frames(2);
    EXPECT_EQ(ball->playground(), nullptr);
    Drive(24.f);
    EXPECT_EQ(gm->gameState(), GameManager::GameState::Fairway);
}

}  // namespace
}  // namespace roundtest
