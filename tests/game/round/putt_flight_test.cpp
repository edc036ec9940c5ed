// Shots that must come back to rest: a putt that leaves the green, and a ball landing softly on
// the bounciest ground.
#include <algorithm>
#include <cmath>

#include "RoundFixture.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/Collider2D.h"

namespace roundtest {
namespace {

using engine::Vector2;

// Measures, after the round controller's step, how far gravity turns away from the planet centre
// while a putted ball flies.
class PuttGravityProbe : public engine::Component {
public:
    GameManager* gm = nullptr;
    int puttSteps = 0;
    float worstError = 0.f;
    int executionOrder() const override { return 50; }
    void FixedUpdate() override {
        if (gm->gameState() != GameManager::GameState::Playground || !gm->isPlaying() || !gm->m_ball->useGravity)
            return;
        ++puttSteps;
        const engine::Vector3 c = gm->m_planet->transform()->position();
        const Vector2 toCentre = Vector2{c.x, c.y} - gm->m_ball->body->position();
        worstError = std::max(worstError, Vector2::Angle(engine::Physics2D::gravity(), toCentre));
    }
};

class PuttFlightTest : public RoundTest {
protected:
    PlaygroundMesh* Green() {
        for (PlaygroundMesh* g : engine::Runtime::Instance().FindObjectsOfType<PlaygroundMesh>())
            if (!g->isFlying && g->pole()) return g;
        return nullptr;
    }
};

// The hardest putt a zoomed-out green allows (the pull clamped to 0.3 of the screen at zoom 25:
// speed 60), aimed low and forward, backward, and steeply up. Each one falls back onto the planet
// and rests again within bounded game time, and every retry starts from the landing spot with
// gravity aimed at the planet centre again.
TEST_F(PuttFlightTest, AHardPuttOffTheGreenFallsBackOntoThePlanetAndRestsAgain) {
    BuildWorld();
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<PuttGravityProbe>();
    probe->gm = gm;
    PlaygroundMesh* green = Green();
    ASSERT_NE(green, nullptr);
    int restsAfterPutt = 0;
    gm->onOtherPlaygroundLanding.Add([&] { ++restsAfterPutt; });

    Drive(20.f);
    // Drop the ball on the green behind the hole and let it come to rest there.
    const Vector2 hole = green->basketPosition();
    const Vector2 up = (hole - centre()).Normalized();
    const Vector2 forward{up.y, -up.x};
    ball->body->SetPosition(hole + up * 0.8f - forward * 3.f);
    ball->body->SetVelocity({0.f, 0.f});
    ASSERT_TRUE(FramesUntil([&] { return gm->gameState() == GameManager::GameState::Playground; }, 5.0));

    // Pulls longer than 0.3 of the screen, clamped to it.
    const Vector2 pulls[] = {{0.6f, 0.16f}, {-0.6f, 0.16f}, {0.2f, 0.56f}};
    for (size_t i = 0; i < std::size(pulls); ++i) {
        SCOPED_TRACE("putt " + std::to_string(i));
        if (i > 0) {
            gm->OneMoreChance();
            Seconds(0.25);
        }
        gm->m_camera->targetOrthographicSize = 25.f;
        gm->PreparePlaygroundShot(pulls[i], true);
        ASSERT_NEAR(gm->playgroundShotAxis().Magnitude(), 40.f * 0.3f * 25.f / 5.f, 1e-3f);
        const int rests = restsAfterPutt;
        gm->m_shotArea->onRelease.Invoke();
        ASSERT_TRUE(FramesUntil([&] { return !gm->m_predictionWorldPivot->gameObject()->activeSelf(); }, 2.0))
            << "the putt never left";
        EXPECT_TRUE(FramesUntil([&] { return restsAfterPutt > rests; }, 60.0))
            << "the putted ball never came to rest; height " << ball->height();
        EXPECT_LT(ball->height(), 5.f) << "it rests on the planet";
        EXPECT_EQ(gm->gameState(), GameManager::GameState::Playground);
    }
    EXPECT_GT(probe->puttSteps, 100);
    EXPECT_LT(probe->worstError, 0.5f);

    // Giving up ends the round as a missed putt.
    gm->StopGame();
    EXPECT_FALSE(gm->isPlaying());
    EXPECT_EQ(gm->holeScore(), GameManager::HoleScores::None);
}

// On the bounciest ground the upgrades reach, a ball that drops softly onto the fairway comes to
// rest and the drive ends, instead of skipping on the spot for ever.
TEST_F(PuttFlightTest, ASoftLandingOnTheBounciestGroundEndsTheDrive) {
    BuildWorld();
    // Spots (degrees past the tee) and drop heights, one drive after another; before slow landings
    // stopped bouncing, the drive at 4 degrees skipped on the spot at half a unit per second.
    struct Case {
        float angle, drop;
    };
    std::vector<Case> cases;
    for (float angle : {2.f, 3.f, 4.f, 5.f})
        for (float drop : {0.05f, 0.1f, 0.2f}) cases.push_back({angle, drop});
    cases.push_back({20.f, 1.f});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.angle) + " degrees, drop " + std::to_string(c.drop));
        datas().SetBounceLevel(60);  // bounciness close to its ceiling
        Drive(20.f);
        ASSERT_GT(gm->m_bounceMaterial->bounciness, 0.79f);
        // A spot of bare fairway a few degrees past the tee, found by a ray down to the ground.
        const float t = c.angle * 0.017453292f;
        const Vector2 up{std::sin(t), std::cos(t)};
        const engine::RaycastHit2D hit =
            engine::Physics2D::Raycast(centre() + up * (gm->m_planet->endRadius() + 30.f), -up, 60.f);
        ASSERT_TRUE(hit);
        ball->body->SetPosition(hit.point + hit.normal * (0.16f + c.drop));
        ball->body->SetVelocity({0.f, 0.f});
        ASSERT_TRUE(FramesUntil([&] { return !gm->isPlaying(); }, 20.0))
            << "the ball never came to rest; speed " << ball->body->velocity().Magnitude();
        gm->ResetGame();
    }
}

}  // namespace
}  // namespace roundtest

namespace roundtest {
namespace {

// A drive that slips through the ground into the planet (a smash can leave the ball below the
// surface line) ends there: inside, the steering turned its velocity about the centre every step
// and it raced about for ever at thousands of units a second, so the round never ended.
TEST_F(PuttFlightTest, ABallThatSlipsIntoThePlanetEndsTheShot) {
    BuildWorld();
    Drive(20.f);
    ball->body->SetPosition(centre() + Vector2{3.f, 25.f});
    ball->body->SetVelocity({0.f, -300.f});
    EXPECT_TRUE(FramesUntil([&] { return !gm->isPlaying(); }, 5.0)) << "height " << ball->height();
    EXPECT_EQ(gm->holeScore(), GameManager::HoleScores::None);
}

}  // namespace
}  // namespace roundtest
