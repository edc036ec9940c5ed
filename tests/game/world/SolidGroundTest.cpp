#include <box2d/box2d.h>

#include <cmath>
#include <string>
#include <vector>

#include "World/PlanetBuilder.h"
#include "WorldFixture.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {
const std::string kData = PLANETEE_SOURCE_DIR "/GameAssets/Data";
constexpr float kBallRadius = 0.15f;
constexpr float kStep = 1.f / 60.f;
// Strength and Speed at 50, the violet ball (power × 3), a perfect tap at the top of the gauge:
// 1.05 × (1,150 × 3 + 1,075) × 1.2 units/s.
constexpr float kFastestLaunch = 5710.f;
constexpr int kBallLayer = 10;

class SolidGroundTest : public WorldTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::PhysicsWorld::Reset();
        engine::Time::fixedDeltaTime = kStep;
        engine::Physics2D::SetGravity({0.f, 0.f});
        engine::Physics2D::IgnoreLayerCollision(kBallLayer, kBallLayer);
    }
    void TearDown() override {
        WorldTest::TearDown();
        engine::PhysicsWorld::Reset();
        engine::Time::fixedDeltaTime = 0.02f;
        engine::Physics2D::SetGravity({0.f, -9.81f});
    }
};

// Balls fired at the real ground of a planet, from low and high, steep and grazing, at speeds up
// to the fastest launch of the tuning, on its bounciest ground: none ever ends a step inside the
// ground, a green, a hill or a pond's surface.
TEST_P(SolidGroundTest, NoBallEndsAStepInsideThePlanet) {
    std::string error;
    ASSERT_TRUE(PlanetBuilder::LoadPlanets({GetParam()}, kData, error)) << error;
    PlanetManager* planet = PlanetBuilder::Create(GetParam(), nullptr);
    ASSERT_TRUE(planet);
    Frame();
    std::vector<engine::PolygonCollider2D*> solids;
    planet->gameObject()->GetComponentsInChildren(solids);
    std::erase_if(solids, [](engine::PolygonCollider2D* c) { return c->isTrigger(); });
    // Hundreds of colliders on far fewer Box2D bodies: the small ones share the static body, the
    // long outlines (ground, greens, hills) keep their own, the birds ride theirs.
    const size_t colliders = engine::PhysicsWorld::Instance().colliders().size();
    EXPECT_GT(colliders, 100u);
    EXPECT_LT(static_cast<size_t>(engine::PhysicsWorld::Instance().native()->GetBodyCount()) * 3, colliders);
    const auto bouncy = std::make_shared<engine::PhysicsMaterial2D>(0.4f, 0.8f);
    for (auto* c : solids) c->SetSharedMaterial(bouncy);
    const auto inside = [&](engine::Vector2 p) {
        for (auto* c : solids)
            if (c->OverlapPoint(p)) return true;
        return false;
    };
    const engine::Vector3 c3 = planet->transform()->position();
    const engine::Vector2 centre{c3.x, c3.y};
    const float surface = planet->endRadius();

    engine::Random::InitState(7);
    constexpr int kBatches = 10, kPerBatch = 300;
    int fired = 0, buried = 0;
    for (int batch = 0; batch < kBatches; ++batch) {
        std::vector<engine::Rigidbody2D*> balls;
        for (int i = 0; i < kPerBatch; ++i) {
            const float around = engine::Random::Range(0.f, 6.2831853f);
            const float height = engine::Random::Range(0.3f, 25.f);
            const engine::Vector2 up{std::cos(around), std::sin(around)};
            const engine::Vector2 at = centre + up * (surface + height);
            if (inside(at)) continue;
            // Toward the ground, from grazing to straight down, either way round.
            const float incidence = engine::Random::Range(3.f, 90.f) * 0.017453292f;
            const float side = engine::Random::Range(0.f, 1.f) < 0.5f ? -1.f : 1.f;
            const engine::Vector2 along{-up.y * side, up.x * side};
            const float speed = engine::Random::Range(100.f, kFastestLaunch);
            engine::GameObject* go = engine::GameObject::Create("ball");
            go->SetLayer(kBallLayer);
            go->transform()->SetPosition({at.x, at.y, 0.f});
            auto* rb = go->AddComponent<engine::Rigidbody2D>();
            rb->SetGravityScale(0.f);
            rb->SetCollisionDetectionMode(engine::Rigidbody2D::CollisionDetectionMode::Continuous);
            auto* circle = go->AddComponent<engine::CircleCollider2D>();
            circle->SetRadius(kBallRadius);
            circle->SetSharedMaterial(std::make_shared<engine::PhysicsMaterial2D>(0.4f, 0.f));
            rb->SetVelocity((along * std::cos(incidence) - up * std::sin(incidence)) * speed);
            balls.push_back(rb);
        }
        std::vector<bool> wentIn(balls.size(), false);
        for (int step = 0; step < 30; ++step) {
            engine::Runtime::Instance().Frame(kStep);
            for (size_t i = 0; i < balls.size(); ++i)
                if (!wentIn[i] && inside(balls[i]->position())) wentIn[i] = true;
        }
        for (size_t i = 0; i < balls.size(); ++i) buried += wentIn[i] ? 1 : 0;
        fired += static_cast<int>(balls.size());
        for (auto* rb : balls) engine::Object::Destroy(rb->gameObject());
        Frame();
    }
    EXPECT_GT(fired, kBatches * kPerBatch / 2);
    EXPECT_EQ(buried, 0) << "of " << fired << " balls fired at " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Planets, SolidGroundTest, ::testing::Values("planet_0", "planet_1", "planet_2", "planet_3"));

}  // namespace
