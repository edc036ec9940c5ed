#include <cmath>
#include <limits>

#include "BallFixture.h"
#include "World/PlaygroundMesh.h"
#include "engine/core/Log.h"

namespace balltest {
namespace {

using BallTest = BallFixture;

// Speed alone, with no contact check: a ball at the top of its flight passes too, so pair this
// with IsTouchingLayers to mean lying on the ground.
bool Resting(Ball* b) { return b->body->velocity().Magnitude() < 0.04f; }

// The stop timer survives ResetBall and is worn down only by time in motion. The fall from height
// 5 lasts about sqrt(2 * 5 / 9.81) = 1 s, enough to empty it.
TEST_F(BallTest, StopTimerNeedsAFullDelayAfterAFlightButKeepsWhatARestOnAGreenLeft) {
    Ground(Type::Fair, -50.f, -2.f, 50.f, 0.f);
    MakeBall({0.f, 0.3f});
    ball->Play(false);
    RunUntil([&] { return !log.empty(); });
    ASSERT_EQ(log, (std::vector<const char*>{"stop"}));
    const float left = ball->stopedTimer();
    EXPECT_GT(left, 0.4f);
    ball->ResetBall();
    EXPECT_FLOAT_EQ(ball->stopedTimer(), left);  // never reset

    // A flight of about a second drains the timer, so the next stop takes a little over 0.4 s.
    body()->SetPosition({0.f, 5.f});
    Frame();  // contacts follow a teleport at the next step
    ball->Play(false);
    RunUntil([&] { return Resting(ball) && body()->IsTouchingLayers(); });
    EXPECT_LE(ball->stopedTimer(), 0.02f);
    // The log still holds the first stop, so the wait is for a second event. At 0.02 s a frame, 20
    // to 22 slow frames are 0.40 to 0.44 s.
    const int slow = SlowStepsUntil(2);
    EXPECT_GE(slow, 20);
    EXPECT_LE(slow, 22);
    EXPECT_EQ(log.back(), std::string("stop"));
}

// The first rest leaves the timer nearly full, and the soft putt gives it no flight in which to
// drain. Two slow frames are therefore enough, against some twenty after a long fall.
TEST_F(BallTest, AShortPuttIsDeclaredStoppedSoonerThanTheFullDelay) {
    Ground(Type::Playground, -50.f, -2.f, 50.f, 0.f);
    MakeBall({0.f, 0.3f});
    ball->Play(false);
    RunUntil([&] { return !log.empty(); });
    ASSERT_EQ(log, (std::vector<const char*>{"playground"}));
    EXPECT_TRUE(ball->isOnPlayground());
    EXPECT_FALSE(ball->useGravity);
    EXPECT_TRUE(ball->isPlaying());  // a rest on a green keeps the ball in play

    // The putt as the round controller hits it, softly: it slows down within a step.
    ball->useGravity = true;
    body()->SetAngularDrag(1.f);
    body()->SetDrag(0.f);
    body()->SetVelocity({0.05f, 0.f});
    const int slow = SlowStepsUntil(2);
    EXPECT_EQ(log.back(), std::string("playground"));
    EXPECT_LE(slow, 2);
}

// The same water gives two outcomes, chosen by whether the ball has rested on a green since its
// reset: a plain stop that moves it to the submerged layer with drag 10, or a playground rest that
// leaves it out of the water.
TEST_F(BallTest, WaterSinksAFreshBallButNotOneThatRestedOnAGreen) {
    Ground(Type::Water, -50.f, -2.f, 50.f, 0.f)->SetLayer(engine::Physics2D::waterLayer);
    MakeBall({0.f, 2.f}, {0.f, -5.f});
    ball->Play(false);
    RunUntil([&] { return !log.empty(); });
    EXPECT_EQ(log, (std::vector<const char*>{"stop"}));
    EXPECT_TRUE(ball->isInWater());
    EXPECT_EQ(body()->gameObject()->layer(), engine::Physics2D::submergedLayer);
    EXPECT_FLOAT_EQ(body()->drag(), 10.f);
    const float y = body()->position().y;
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_LT(body()->position().y, y);  // sinks through the surface, slowly

    log.clear();
    ball->ResetBall();
    EXPECT_EQ(body()->gameObject()->layer(), 0);
    body()->SetPosition({0.f, 2.f});
    ball->Play(false);
    ball->StopInPlayground();  // it has rested on a green this round
    // Drops whatever the forced rest logged, so the next wait ends on the water contact and not at
    // once.
    log.clear();
    ball->useGravity = true;
    body()->SetVelocity({0.f, -5.f});
    RunUntil([&] { return !log.empty(); });
    EXPECT_EQ(log, (std::vector<const char*>{"playground"}));
    EXPECT_FALSE(ball->isInWater());
}

// A floating island (its hole at height 5) in a slab from height 5.0 to 5.3.
class FlyingGreenTest : public BallFixture {
protected:
    void SetUp() override {
        BallFixture::SetUp();
        island = Ground(Type::Playground, -20.f, 5.f, 20.f, 5.3f);
        mesh = island->AddComponent<PlaygroundMesh>();
        mesh->SetEnabled(false);  // no mesh building here: only the flags the ball reads
        mesh->isFlying = true;
        mesh->endRadius = 500.f;
        island->transform()->SetPosition({0.f, 0.f, 0.f});
        pole = engine::GameObject::Create("Pole");
        pole->transform()->SetPosition({0.f, 5.f, 0.f});
        // distToCenter measures from the island's transform: put it at the planet centre.
        island->transform()->SetPosition({0.f, -500.f, 0.f});
        // Polygon points are local to the transform, which now sits at y = -500. Heights 505 and
        // 505.3 therefore land at 5 and 5.3 in the world, the same slab as before the move.
        auto* poly = island->GetComponent<engine::PolygonCollider2D>();
        poly->SetPoints({{-20.f, 505.f}, {20.f, 505.f}, {20.f, 505.3f}, {-20.f, 505.3f}});
        mesh->SetHoleParts(pole->transform(), nullptr, nullptr);
    }
    engine::GameObject* island = nullptr;
    engine::GameObject* pole = nullptr;
    PlaygroundMesh* mesh = nullptr;
};

// The ball's top starts 0.4 below the slab and rises 0.24 a frame, so contact comes within a few
// frames. On contact the collider is switched off and the approach velocity put back, and the
// collider returns later.
TEST_F(FlyingGreenTest, FromBelowTheBallPassesThrough) {
    ASSERT_NEAR(mesh->distToCenter(), 5.f, 1e-3f);
    MakeBall({0.f, 4.5f}, {0.f, 12.f});
    ball->Play(false);
    RunUntil([&] { return !lands.empty(); }, 20);
    ASSERT_EQ(lands.size(), 1u);
    auto* collider = island->GetComponent<engine::PolygonCollider2D>();
    EXPECT_FALSE(collider->enabled());
    EXPECT_GT(body()->velocity().y, 10.f);  // the approach velocity, not a bounce
    RunUntil([&] { return body()->position().y > 6.f; }, 20);
    EXPECT_GT(body()->position().y, 6.f);
    RunUntil([&] { return collider->enabled(); }, 30);  // back after 0.3 s of real time
    EXPECT_TRUE(collider->enabled());
}

// Both passes share one island and differ only in isFlying. Ball and lands are renewed for each
// pass, since a leftover entry would end the wait before the new ball touches down.
TEST_F(FlyingGreenTest, FromAboveTheBallLandsWithHalfItsSpeed) {
    // The same landing on the same slab, flying and on the ground: the island halves the speed
    // the green's first-touch damping left.
    float vx[2] = {};
    for (int flying = 0; flying < 2; ++flying) {
        mesh->isFlying = flying == 1;
        lands.clear();
        MakeBall({0.f, 5.6f}, {4.f, -6.f});
        ball->Play(false);
        RunUntil([&] { return !lands.empty(); }, 20);
        ASSERT_EQ(lands.size(), 1u);
        EXPECT_TRUE(island->GetComponent<engine::PolygonCollider2D>()->enabled());
        EXPECT_EQ(ball->playground(), mesh);
        vx[flying] = body()->velocity().x;
        engine::Object::Destroy(ball->gameObject());
        Frame();
    }
    // Guards the ratio check below, which two zero speeds would also satisfy.
    EXPECT_GT(vx[0], 0.1f);
    EXPECT_NEAR(vx[1], vx[0] * 0.5f, 1e-3f);
}

// One shot at the wall: `perfect` goes to Play, `speed` is the horizontal launch speed, `smashes`
// the expected outcome.
struct ObstacleCase {
    const char* name;
    bool perfect;
    float speed;
    bool smashes;
};

class ObstacleTest : public BallFixture, public ::testing::WithParamInterface<ObstacleCase> {};

// The wall's face is 1.9 from the ball's edge: about 7 frames at speed 15 and 19 at speed 5,
// inside the limit of 50. The wall spans heights 10 to 14, so the drop on the way still leaves a
// hit.
TEST_P(ObstacleTest, OnlyAFastPerfectBallSmashes) {
    const ObstacleCase c = GetParam();
    engine::GameObject* wall = Ground(Type::Obstacle, 2.f, 10.f, 3.f, 14.f, 1.f);
    MakeBall({0.f, 12.f}, {c.speed, 0.f});
    ball->Play(c.perfect);
    RunUntil([&] { return !lands.empty(); }, 50);
    ASSERT_EQ(lands, (std::vector<Type>{Type::Obstacle}));
    auto* element = wall->GetComponent<WorldElement>();
    EXPECT_EQ(element->isDestroyed(), c.smashes);
    EXPECT_EQ(wall->activeSelf(), !c.smashes);
    if (c.smashes) {
        // A smash keeps 0.8 of the speed, 12 out of 15; the tolerance leaves room for what the
        // physics step changes.
        EXPECT_NEAR(body()->velocity().x, 0.8f * c.speed, 0.5f);  // flies on through
        EXPECT_EQ(missions, (std::vector<std::tuple<int, int, bool>>{{13, 1, true}}));
        RunUntil([&] { return body()->position().x > 3.5f; }, 200);
        EXPECT_GT(body()->position().x, 3.5f);
    } else {
        EXPECT_LT(body()->velocity().x, 0.f);  // the physics bounce stands
        EXPECT_TRUE(missions.empty());
    }
}

// The last two cases each lack one condition, speed or a perfect hit, which shows that both are
// needed.
INSTANTIATE_TEST_SUITE_P(Cases, ObstacleTest,
                         ::testing::Values(ObstacleCase{"PerfectFast", true, 15.f, true},
                                           ObstacleCase{"PerfectSlow", true, 5.f, false},
                                           ObstacleCase{"PlainFast", false, 15.f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The way back to normal time is a tween, so without DriveTweens the scale would never return to 1
// and the wait would run to its limit.
TEST_F(BallTest, ASmashSlowsTimeAndThePhysicsStepAndThenRestoresBoth) {
    DriveTweens();
    Ground(Type::Obstacle, 2.f, 10.f, 3.f, 14.f, 1.f);
    MakeBall({0.f, 12.f}, {15.f, 0.f});
    ball->Play(true);
    RunUntil([&] { return !lands.empty(); }, 50);
    Frame();
    EXPECT_NEAR(engine::Time::timeScale, 0.01f, 1e-4f);
    EXPECT_NEAR(engine::Time::fixedDeltaTime, 0.001f, 1e-5f);
    // The way back runs on scaled time: 0.05 s of game time is about 5 s of real time.
    RunUntil([] { return engine::Time::timeScale == 1.f; }, 2000);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime, 0.02f);
    EXPECT_GT(engine::Time::realtimeSinceStartup(), 0.5f);
}

// Time scale and physics step are global and would outlive the ball. Only one frame follows
// Destroy, so the restoring must come with the destruction and not from the slow motion running
// out.
TEST_F(BallTest, DestroyingTheBallDuringASlowMotionRestoresTime) {
    DriveTweens();
    Ground(Type::SlowMo, 1.f, 10.f, 3.f, 14.f, 0.f, true);
    MakeBall({0.f, 12.f}, {10.f, 0.f});
    ball->Play(false);
    RunUntil([&] { return ball->isSlowMo; }, 50);
    Frame();
    ASSERT_LT(engine::Time::timeScale, 1.f);
    engine::Object::Destroy(ball->gameObject());
    Frame();
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime, 0.02f);
}

// The area is a trigger, so the ball flies in without a bounce. The end of the slow motion must
// clear the flag and put the physics step back to 0.02.
TEST_F(BallTest, ASlowMotionAreaZoomsOutAndClearsSlowMoAtTheEnd) {
    DriveTweens();
    Ground(Type::SlowMo, 1.f, 10.f, 3.f, 14.f, 0.f, true);
    MakeBall({0.f, 12.f}, {10.f, 0.f});
    ball->Play(false);
    RunUntil([&] { return ball->isSlowMo; }, 50);
    EXPECT_TRUE(ball->isSlowMo);
    RunUntil([&] { return !ball->isSlowMo; }, 2000);
    EXPECT_FALSE(ball->isSlowMo);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime, 0.02f);
}

// The net under solid ground: a ball found deep inside the planet ends its shot there, as an
// error, and is marked buried until the next shot.
TEST_F(BallTest, ABallDeepInsideThePlanetEndsTheShotAsBuried) {
    MakeBall({0.f, -15.f}, {30.f, 0.f});
    ball->Play(false);
    const int errors = engine::Log::CountOf(engine::Log::Level::Error);
    RunUntil([&] { return !log.empty(); }, 10);
    EXPECT_EQ(log, (std::vector<const char*>{"stop"}));
    EXPECT_TRUE(ball->wasBuried());
    EXPECT_EQ(engine::Log::CountOf(engine::Log::Level::Error), errors + 1);
    ball->ResetBall();
    EXPECT_FALSE(ball->wasBuried());
}

// However fast it flies, a ball that crosses a cup stops in it, at the edge where it went in.
TEST_F(BallTest, AFastBallStopsInTheCupWhereItEnteredIt) {
    for (const float speed : {20.f, 300.f, 1500.f}) {
        SCOPED_TRACE(speed);
        TearDown();
        SetUp();
        missions.clear();
        engine::Physics2D::SetGravity({0.f, 0.f});
        Ground(Type::Hole, 4.85f, -0.15f, 5.15f, 0.15f, 0.f, true);
        MakeBall({0.f, 0.f}, {speed, 0.f});
        ball->Play(false);
        RunUntil([&] { return !ball->isPlaying(); }, 100);
        ASSERT_FALSE(ball->isPlaying());
        EXPECT_EQ(missions.size(), 1u);
        EXPECT_NEAR(body()->position().x, 4.85f - 0.1f, 0.02f);
    }
}

// Boot sets the step from the frame rate; a slow motion, from a smash or an area, must hand back
// that step, not a fixed one of its own.
TEST_F(BallTest, ASlowMotionRestoresTheStepThatWasInEffect) {
    struct Case {
        bool area;
        float step;
    };
    for (const Case c : {Case{false, 1.f / 60.f}, Case{true, 1.f / 60.f}, Case{false, 1.f / 30.f}, Case{true, 0.02f}}) {
        SCOPED_TRACE(std::string(c.area ? "area" : "smash") + " at " + std::to_string(c.step));
        TearDown();
        SetUp();
        DriveTweens();
        engine::Time::fixedDeltaTime = c.step;
        if (c.area)
            Ground(Type::SlowMo, 1.f, 10.f, 3.f, 14.f, 0.f, true);
        else
            Ground(Type::Obstacle, 2.f, 10.f, 3.f, 14.f, 1.f);
        MakeBall({0.f, 12.f}, {15.f, 0.f});
        ball->Play(true);
        RunUntil([] { return engine::Time::fixedDeltaTime < 0.01f; }, 50);
        ASSERT_LT(engine::Time::fixedDeltaTime, 0.01f);
        RunUntil([] { return engine::Time::timeScale == 1.f; }, 4000);
        for (int i = 0; i < 100; ++i) Frame();
        EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime, c.step);
    }
}

// The stretch is min(0.005 * v², 0.8), added to x and taken from y. Speed 20 gives 2 and is capped
// at 0.8; the cap starts at v² = 160, a speed of about 12.6. Bounciness 1 keeps the speed after
// the bounce high enough to test this.
TEST_F(BallTest, SquashFollowsTheSquaredSpeedUpToTheCap) {
    Ground(Type::Fair, -50.f, -2.f, 50.f, 0.f, 1.f);
    for (float speed : {20.f, 2.f}) {
        lands.clear();
        MakeBall({0.f, 0.5f}, {0.f, -speed});
        ball->Play(false);
        RunUntil([&] { return !lands.empty(); }, 50);
        ASSERT_FALSE(lands.empty());
        const float a = std::min(body()->velocity().SqrMagnitude() * 0.005f, 0.8f);
        const engine::Vector3 s = holder->transform()->localScale();
        EXPECT_NEAR(s.x, 1.f + a, 1e-4f) << speed;
        EXPECT_NEAR(s.y, 1.f - a, 1e-4f) << speed;
        // The expectation above is computed from the measured velocity, so these fixed numbers
        // prove that the fast case really reaches the cap.
        if (speed == 20.f) {
            EXPECT_NEAR(s.x, 1.8f, 1e-4f);
            EXPECT_NEAR(s.y, 0.2f, 1e-4f);
        }
        engine::Object::Destroy(ball->gameObject());
        Frame();
    }
}

// `factor` is the expected multiple of plain gravity: height / 10 from height 10 up, 1 below that,
// and 1 at any height once the ball has rested on a green.
struct GravityCase {
    float height;
    bool restedOnGreen;
    float factor;
};

class GravityFactorTest : public BallFixture, public ::testing::WithParamInterface<GravityCase> {};

// One frame from standstill turns the pull into a velocity: at height 30, -9.81 * 3 * 0.02 =
// -0.5886.
TEST_P(GravityFactorTest, PullGrowsLinearlyAboveTenUnits) {
    const GravityCase c = GetParam();
    MakeBall({0.f, c.height});
    if (c.restedOnGreen) {
        ball->StopInPlayground();
        ball->useGravity = true;  // the putt
    }
    body()->SetVelocity({0.f, 0.f});
    Frame();
    EXPECT_NEAR(body()->velocity().y, -9.81f * c.factor * 0.02f, 1e-4f) << c.height;
}

// Height 10 is the joint where both rules give 1. The two rows at height 30 differ only in the
// rest on a green.
INSTANTIATE_TEST_SUITE_P(Table, GravityFactorTest,
                         ::testing::Values(GravityCase{2.f, false, 1.f}, GravityCase{10.f, false, 1.f},
                                           GravityCase{30.f, false, 3.f}, GravityCase{55.f, false, 5.5f},
                                           GravityCase{30.f, true, 1.f}));

// On the flat, five frames add 0.5 to the drag, 0.1 a frame. At 20 degrees the drag must be
// exactly 0, so the ball can roll on downhill.
TEST_F(BallTest, RollingBrakeBuildsOnFlatGroundAndVanishesOnASlope) {
    for (float tilt : {0.f, 20.f}) {
        engine::GameObject* ground = Slope(tilt);
        MakeBall({0.f, 0.1f}, {1.f, 0.f});
        ball->Play(false);
        Frame();
        const float d0 = body()->drag();
        for (int i = 0; i < 5; ++i) Frame();
        if (tilt == 0.f) {
            EXPECT_NEAR(body()->drag() - d0, 0.5f, 1e-4f);
        } else {
            EXPECT_FLOAT_EQ(body()->drag(), 0.f);
            EXPECT_FLOAT_EQ(body()->angularDrag(), 1.f);
        }
        engine::Object::Destroy(ball->gameObject());
        engine::Object::Destroy(ground);
        Frame();
    }
}

// The hole is a trigger box standing on the green. With isRetrying set, missions 0 and 12 are
// reported in that order, and the flag is cleared afterwards.
TEST_F(BallTest, AHoleReportsMissionsAndTheTimeSinceTheGreenWasTouched) {
    Ground(Type::Playground, -50.f, -2.f, 50.f, 0.f);
    Ground(Type::Hole, 0.3f, 0.f, 0.7f, 0.4f, 0.f, true);
    MakeBall({0.f, 0.2f}, {3.f, 0.f});
    ball->isRetrying = true;
    ball->Play(false);
    RunUntil([&] { return !log.empty(); }, 200);
    ASSERT_EQ(log, (std::vector<const char*>{"hole"}));
    EXPECT_FALSE(ball->isPlaying());
    EXPECT_FALSE(ball->isRetrying);
    // The fixture starts holeTime at -1, so a value from 0 up proves the event delivered one.
    EXPECT_GE(holeTime, 0.f);
    EXPECT_EQ(missions, (std::vector<std::tuple<int, int, bool>>{{0, 1, true}, {12, 1, true}}));
}

// The ball swings 0.006 each way per frame, too fast for the ordinary stop timer. The stop must
// come from its lack of progress: 100 frames are 2 s, with 10 frames of slack.
TEST_F(BallTest, ABallJitteringInPlaceAboveTheStopSpeedStopsAfterTwoSeconds) {
    Ground(Type::Fair, -50.f, -2.f, 50.f, 0.f);
    MakeBall({0.f, 0.1f});
    ball->Play(false);
    RunUntil([&] { return body()->IsTouchingLayers(); });
    // Caught in a notch: kicked back and forth faster than the stop speed, going nowhere.
    int frames = 0;
    for (; frames < 400 && log.empty(); ++frames) {
        body()->SetVelocity({frames % 2 ? 0.3f : -0.3f, 0.f});
        Frame();
    }
    EXPECT_EQ(log, (std::vector<const char*>{"stop"}));
    EXPECT_GE(frames, 100) << "not before two seconds";
    EXPECT_LE(frames, 110);
}

TEST_F(BallTest, APuttLostIntoSpaceComesToRestAgainOnceFarAboveThePlanet) {
    // Gravity keeps its direction after a rest on a green; pointing away from the planet, it
    // takes a putt away for ever unless the ball counts as lost.
    MakeBall({0.f, 2.f});
    ball->Play(false);
    ball->StopInPlayground();
    log.clear();
    // The rest turned gravity off; the reversed pull needs it on.
    ball->useGravity = true;
    engine::Physics2D::SetGravity({0.f, 9.81f});
    body()->SetVelocity({0.f, 20.f});
    // Without drag, 20 t + 4.9 t² = 450 gives about 7.8 s, near 390 frames, so reaching the limit
    // of 3000 means the ball was never declared lost.
    const int frames = RunUntil([&] { return !log.empty(); }, 3000);
    EXPECT_EQ(log, (std::vector<const char*>{"playground"}));
    EXPECT_LT(frames, 3000);
    EXPECT_GT(ball->height(), 0.9f * ball->planetRadius()) << "not before it is far above";
    EXPECT_FALSE(ball->useGravity);
    EXPECT_EQ(body()->velocity(), Vector2::zero());

    // A drive that has not rested on a green is steered back by the round controller: not lost.
    log.clear();
    ball->ResetBall();
    body()->SetPosition({0.f, 600.f});
    ball->Play(false);
    Frame();
    EXPECT_TRUE(log.empty());
}

// There is no ground here, so a stop cannot come from a contact. It must come from the check for
// non-finite values, which also has to leave position and velocity finite.
TEST_F(BallTest, ANonFiniteVelocityOrGravityEndsTheRoundAsAPlainStop) {
    MakeBall({0.f, 5.f});
    ball->Play(false);
    body()->SetVelocity({std::numeric_limits<float>::quiet_NaN(), 0.f});
    Frame();
    EXPECT_EQ(log, (std::vector<const char*>{"stop"}));
    EXPECT_TRUE(body()->position().IsFinite());
    EXPECT_TRUE(body()->velocity().IsFinite());

    log.clear();
    ball->ResetBall();
    ball->Play(false);
    // Finite gravity whose height-scaled pull overflows.
    body()->SetPosition({0.f, 30.f});
    // The value itself is finite, but at height 30 the pull is tripled and overflows to infinity,
    // so checking gravity alone would miss it.
    engine::Physics2D::SetGravity({0.f, -std::numeric_limits<float>::max()});
    Frame();
    EXPECT_EQ(log, (std::vector<const char*>{"stop"}));
    EXPECT_TRUE(body()->position().IsFinite());
    EXPECT_TRUE(body()->velocity().IsFinite());
}

}  // namespace
}  // namespace balltest
