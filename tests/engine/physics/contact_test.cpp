#include "engine/physics/BoxCollider2D.h"
// Bounces, tunnelling, contact dispatch and the data it carries, triggers, layers, materials.
#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsUnits.h"

namespace physics_test {

struct BounceCase {
    float ball, ground, expected;
};

TEST_F(PhysicsTest, BouncinessCombinesAsTheMaximum) {
    // The pair 0.5 and 0.8 tells the maximum apart from other rules: an average would give 0.65
    // and a product 0.4.
    for (const BounceCase c : {BounceCase{0.f, 0.8f, 0.8f}, {0.8f, 0.f, 0.8f}, {0.5f, 0.8f, 0.8f}, {0.f, 0.f, 0.f}}) {
        // SetUp is called again by hand because the four cases share one test body, and each needs
        // a world without the objects of the case before.
        SetUp();
        Ground(c.ground);
        Rigidbody2D* ball = Ball({0.f, 3.f}, 0.25f, c.ball);
        auto* rec = ball->GetComponent<Recorder>();
        // Stepping stops at the first contact, so index 0 is the impact of interest. The limit of
        // 100 turns a ball that never lands into a failed assertion instead of an endless loop.
        for (int i = 0; i < 100 && rec->enters.empty(); ++i) Frames(1);
        ASSERT_EQ(rec->enters.size(), 1u) << "ball " << c.ball << " ground " << c.ground;
        // The ball moves down, so the sign is turned to get a speed. With an impact of 7 and a
        // bounciness of 0.8, the handler should see about 5.6 upward.
        const float impact = -rec->enters[0].relativeVelocity.y;
        EXPECT_GT(impact, 5.f);
        EXPECT_NEAR(rec->velocityAtEnter[0].y / impact, c.expected, 0.06f) << c.ball << "/" << c.ground;
    }
}

TEST_F(PhysicsTest, FastBallNeverTunnelsThroughThinGround) {
    struct Shot {
        float speed, degreesBelowLevel, dt;
    };
    // Up to far beyond the game's fastest launch, straight down and grazing, at the usual step,
    // at the step slow motion restores and within a slow motion.
    for (const Shot shot : {Shot{500.f, 90.f, 0.02f},
                            {500.f, 90.f, 0.001f},
                            {1500.f, 90.f, 1.f / 60.f},
                            {4000.f, 90.f, 0.02f},
                            {1500.f, 20.f, 1.f / 60.f},
                            {4000.f, 8.f, 0.02f},
                            {5710.f, 90.f, 1.f / 60.f},
                            {5710.f, 5.f, 1.f / 60.f}}) {
        SetUp();
        Time::fixedDeltaTime = shot.dt;
        Ground(0.f, 0, 0.05f);
        const float a = shot.degreesBelowLevel * 0.017453292f;
        const Vector2 direction{std::cos(a), -std::sin(a)};
        // Starts one step's travel away (at most 15 units) so that the first step reaches the ground.
        const float away = std::min(shot.speed * shot.dt, 15.f);
        Rigidbody2D* ball = Ball(Vector2{-10.f, 0.5f} - direction * away, 0.15f);
        ball->SetGravityScale(0.f);
        ball->SetVelocity(direction * shot.speed);
        float lowest = 3.f;
        for (int i = 0; i < 40; ++i) {
            PhysicsWorld::Instance().Step(shot.dt);
            lowest = std::min(lowest, ball->position().y);
        }
        EXPECT_GT(lowest, 0.f) << shot.speed << " at " << shot.degreesBelowLevel << " dt " << shot.dt;
        EXPECT_EQ(ball->GetComponent<Recorder>()->enters.size(), 1u) << shot.speed;
    }
}

TEST_F(PhysicsTest, EverySpeedIsTheSpeedTheBodyMovesAt) {
    // From a gentle drive to far past the fastest launch of the game's tuning, at the usual step,
    // the step after a slow motion and a slow-motion step: one step moves speed x step, and the
    // speed comes out as it went in (Box2D alone clips anything over 2 m per step).
    for (float dt : {1.f / 60.f, 0.02f, 0.001f}) {
        for (float speed : {50.f, 120.f, 480.f, 1500.f, 4000.f}) {
            SetUp();
            Rigidbody2D* ball = Ball({0.f, 100.f}, 0.15f);
            ball->SetGravityScale(0.f);
            const Vector2 velocity = Vector2{0.8910065f, 0.45399052f} * speed;  // a 27 degree drive
            ball->SetVelocity(velocity);
            PhysicsWorld::Instance().Step(dt);
            const Vector2 moved = ball->position() - Vector2{0.f, 100.f};
            EXPECT_NEAR(moved.x, velocity.x * dt, 1e-3f * speed * dt + 1e-4f) << speed << " dt " << dt;
            EXPECT_NEAR(moved.y, velocity.y * dt, 1e-3f * speed * dt + 1e-4f) << speed << " dt " << dt;
            EXPECT_NEAR(ball->velocity().Magnitude(), speed, 1e-3f * speed) << speed << " dt " << dt;
        }
    }
}

TEST_F(PhysicsTest, ABallRestsOnTheGroundWhereItIsDrawn) {
    Ground(0.f);
    for (float radius : {0.15f, 0.5f}) {
        Rigidbody2D* ball = Ball({static_cast<float>(radius * 20.f), 1.f}, radius);
        Frames(150);
        // Box2D's skin and slop are a few hundredths of a unit here: the drawn ball touches the line.
        EXPECT_NEAR(ball->position().y, radius, 2e-3f) << radius;
        EXPECT_LT(ball->velocity().Magnitude(), 1e-2f);
    }
}

TEST_F(PhysicsTest, CollisionIsDispatchedAfterTheStepWithThePreImpactVelocity) {
    PolygonCollider2D* ground = Ground();
    auto* groundRec = ground->gameObject()->AddComponent<Recorder>();
    Rigidbody2D* ball = Ball({0.f, 1.f});
    ball->SetGravityScale(0.f);
    ball->SetVelocity({3.f, -20.f});
    auto* rec = ball->GetComponent<Recorder>();
    Frames(10);
    ASSERT_EQ(rec->enters.size(), 1u);
    const Collision2D& hit = rec->enters[0];
    EXPECT_FALSE(rec->steppingAtEnter[0]);
    EXPECT_NEAR(hit.relativeVelocity.x, 3.f, 1e-3f);
    EXPECT_NEAR(hit.relativeVelocity.y, -20.f, 1e-3f);
    EXPECT_EQ(hit.collider, ground);
    EXPECT_EQ(hit.otherCollider, ball->GetComponent<CircleCollider2D>());
    EXPECT_EQ(hit.gameObject, ground->gameObject());
    EXPECT_EQ(hit.otherRigidbody, ball);
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_GE(hit.contactCount, 1);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1.f, 1e-3f);  // from the ground toward the ball
    // On the ground's outline, within what Box2D lets a swept shape sink in (a few slops).
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.f, 2.f * PhysicsUnits::FromBox2D(b2_linearSlop));
    EXPECT_GT(hit.GetContact(0).normalImpulse, 0.f);
    // The ground hears the same contact from its side.
    ASSERT_EQ(groundRec->enters.size(), 1u);
    EXPECT_NEAR(groundRec->enters[0].relativeVelocity.y, 20.f, 1e-3f);
    EXPECT_NEAR(groundRec->enters[0].GetContact(0).normal.y, -1.f, 1e-3f);
    EXPECT_EQ(groundRec->enters[0].rigidbody, ball);
}

struct Launcher : Component {
    void OnCollisionEnter2D(const Collision2D&) override { GetComponent<Rigidbody2D>()->SetVelocity({0.f, 30.f}); }
};

TEST_F(PhysicsTest, HandlersMayChangeBodiesAndDestroyObjects) {
    Ground();
    Rigidbody2D* ball = Ball({0.f, 1.f});
    ball->gameObject()->AddComponent<Launcher>();
    Frames(40);
    EXPECT_GT(ball->position().y, 3.f);  // the velocity set in the handler took effect

    // The ground's handler (delivered first) destroys the ball: the ball's side is skipped.
    SetUp();
    // For the ground's handler c.gameObject is the ball, so this destroys an object whose own side
    // of the same contact is still waiting for delivery.
    struct Killer : Component {
        void OnCollisionEnter2D(const Collision2D& c) override { Object::Destroy(c.gameObject); }
    };
    Ground()->gameObject()->AddComponent<Killer>();
    Ball({0.f, 1.f});
    // Ground and ball make two objects. The loop ends when the ball is gone, or after 100 steps,
    // and then the count below fails.
    int steps = 0;
    while (Runtime::Instance().objectCount() == 2 && steps++ < 100) PhysicsWorld::Instance().Step(0.02f);
    EXPECT_EQ(Runtime::Instance().objectCount(), 1u);
    PhysicsWorld::Instance().Step(0.02f);  // the exit of the destroyed ball is dropped quietly
}

TEST_F(PhysicsTest, ConcaveTriggerEntersAndExitsOnce) {
    GameObject* zone = GameObject::Create("zone");
    auto* trigger = zone->AddComponent<PolygonCollider2D>();
    trigger->SetIsTrigger(true);
    // An L-shaped area: several convex pieces, one trigger.
    trigger->SetPath(0, {{-2.f, -2.f}, {2.f, -2.f}, {2.f, -1.f}, {-1.f, -1.f}, {-1.f, 2.f}, {-2.f, 2.f}});
    EXPECT_GT(trigger->shapeCount(), 1);
    auto* zoneRec = zone->AddComponent<Recorder>();
    // The ball moves along y = -1.5 inside the lower bar of the L, below the inner corner at (-1,
    // -1). Passing from one convex piece to another must not count as leaving and entering again.
    Rigidbody2D* ball = Ball({-6.f, -1.5f}, 0.2f);
    ball->SetGravityScale(0.f);
    ball->SetVelocity({10.f, 0.f});
    Frames(100);
    auto* rec = ball->GetComponent<Recorder>();
    EXPECT_EQ(rec->triggerEnters.size(), 1u);
    EXPECT_EQ(rec->triggerExits.size(), 1u);
    EXPECT_EQ(zoneRec->triggerEnters.size(), 1u);
    EXPECT_TRUE(rec->enters.empty());
    EXPECT_NEAR(ball->velocity().x, 10.f, 1e-3f);  // a trigger does not deflect
    ASSERT_FALSE(rec->triggerEnters.empty());
    EXPECT_EQ(rec->triggerEnters[0], trigger);
}

TEST_F(PhysicsTest, SubmergedLayerPassesThroughTheWaterSurface) {
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(Physics2D::submergedLayer, Physics2D::waterLayer));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(0, Physics2D::waterLayer));
    GameObject* floor = GameObject::Create("floor");
    floor->transform()->SetPosition({0.f, -5.f});
    floor->AddComponent<PolygonCollider2D>()->SetPath(0, {{-20.f, -1.f}, {20.f, -1.f}, {20.f, 0.f}, {-20.f, 0.f}});
    Ground(0.f, Physics2D::waterLayer);  // the water surface at y = 0
    Rigidbody2D* ball = Ball({0.f, 1.f});
    Frames(100);
    EXPECT_NEAR(ball->position().y, 0.25f, 0.05f);  // rests on the water surface
    // The layer changes while the ball rests on the water, so a contact that already exists has to
    // be dropped, not just new ones refused.
    ball->gameObject()->SetLayer(Physics2D::submergedLayer);
    Frames(150);
    EXPECT_NEAR(ball->position().y, -4.75f, 0.05f);  // sank onto the floor

    Physics2D::IgnoreLayerCollision(Physics2D::submergedLayer, 0, true);
    Frames(50);
    EXPECT_LT(ball->position().y, -5.f);  // the matrix change applies to running contacts
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(Physics2D::submergedLayer) & (1 << 0), 0);
}

TEST_F(PhysicsTest, MaterialChangeAppliesOnlyWhenAssignedAgain) {
    PolygonCollider2D* ground = Ground();
    auto material = Material(0.f);
    ground->SetSharedMaterial(material);
    Rigidbody2D* ball = Ball({0.f, 3.f});
    auto* rec = ball->GetComponent<Recorder>();
    // Both recordings are cleared so that index 0 belongs to this drop. The result is the vertical
    // velocity seen in the handler, or 0 if nothing was hit in 100 frames.
    auto dropAndRebound = [&] {
        ball->SetPosition({0.f, 3.f});
        ball->SetVelocity({});
        rec->enters.clear();
        rec->velocityAtEnter.clear();
        for (int i = 0; i < 100 && rec->enters.empty(); ++i) Frames(1);
        return rec->velocityAtEnter.empty() ? 0.f : rec->velocityAtEnter[0].y;
    };
    EXPECT_NEAR(dropAndRebound(), 0.f, 0.1f);
    // The collider keeps the value it took at assignment; the second SetSharedMaterial below
    // brings the 1 across.
    material->bounciness = 1.f;
    EXPECT_NEAR(dropAndRebound(), 0.f, 0.1f);
    EXPECT_FLOAT_EQ(ground->bounciness(), 0.f);
    ground->SetSharedMaterial(material);
    EXPECT_FLOAT_EQ(ground->bounciness(), 1.f);
    EXPECT_GT(dropAndRebound(), 6.f);
}

TEST_F(PhysicsTest, ContactsQueryFillsABufferOfTen) {
    PolygonCollider2D* ground = Ground();
    GameObject* raft = GameObject::Create("raft");
    raft->transform()->SetPosition({0.f, 0.3f});
    for (int i = 0; i < 16; ++i) {
        auto* c = raft->AddComponent<CircleCollider2D>();
        c->SetRadius(0.25f);
        // Sixteen circles of diameter 0.5 stand 1 apart from x = -7.5 to 7.5, so they do not
        // overlap and each can give its own contact. At y = 0.3 they start 0.05 above the ground.
        c->SetOffset({-7.5f + i * 1.f, 0.f});
    }
    auto* rb = raft->AddComponent<Rigidbody2D>();
    Frames(50);
    std::array<ContactPoint2D, Rigidbody2D::contactBufferSize> buffer;
    EXPECT_EQ(rb->GetContacts(buffer), 10);
    // The fixed buffer holds ten, so its result stops there; room for 20 shows the real number.
    ContactPoint2D big[20];
    const int all = rb->GetContacts(big, 20);  // the raft may rock on a few of its 16 feet
    EXPECT_GT(all, 10);
    EXPECT_LE(all, 16);
    EXPECT_NEAR(buffer[0].normal.y, 1.f, 1e-3f);
    EXPECT_EQ(buffer[0].collider, ground);
    EXPECT_EQ(buffer[0].otherRigidbody, rb);
    EXPECT_TRUE(rb->IsTouching(ground));
    EXPECT_TRUE(rb->IsTouchingLayers(1 << 0));
    EXPECT_FALSE(rb->IsTouchingLayers(1 << 5));
    EXPECT_TRUE(ground->IsTouchingLayers());

    rb->SetVelocity({0.f, 20.f});
    Frames(5);
    EXPECT_EQ(rb->GetContacts(buffer), 0);
    EXPECT_FALSE(rb->IsTouchingLayers());
}

}  // namespace physics_test

namespace physics_test {
// A contact's impulse goes into its own collision: Box2D reuses the memory of a contact that
// ended for one that begins later in the same step split into sub-steps, and a light ball that
// bounced off early must not report the push of a heavy one that landed after it.
TEST_F(PhysicsTest, AnImpulseIsReportedOnTheCollisionItBelongsTo) {
    Physics2D::SetGravity({0.f, 0.f});
    GameObject* go = GameObject::Create("ground");
    go->transform()->SetPosition({0.f, -1.f});
    go->AddComponent<BoxCollider2D>()->SetSize({400.f, 2.f});
    std::vector<Rigidbody2D*> light, heavy;
    for (int i = 0; i < 40; ++i) {
        Rigidbody2D* a = Ball({-150.f + 3.f * i, 0.3f + 0.05f * i}, 0.15f, 1.f);
        a->SetGravityScale(0.f);
        a->SetVelocity({0.f, -3000.f});
        light.push_back(a);
        // Close enough to the ground to need a contact only after the light ones have left it.
        Rigidbody2D* b = Ball({10.f + 3.f * i, 13.5f + 0.05f * i}, 0.15f, 0.f);
        b->SetGravityScale(0.f);
        b->SetMass(1000.f);
        b->SetVelocity({0.f, -900.f});
        heavy.push_back(b);
    }
    for (int i = 0; i < 3; ++i) PhysicsWorld::Instance().Step(1.f / 60.f);
    Physics2D::SetGravity({0.f, -9.81f});
    int heard = 0;
    for (Rigidbody2D* a : light) {
        for (const Collision2D& c : a->GetComponent<Recorder>()->enters) {
            ++heard;
            // At most the impulse that reverses 3,000 units/s of a unit mass.
            EXPECT_LE(c.contacts[0].normalImpulse, 2.f * 3000.f * 1.05f) << a->position().x;
        }
    }
    EXPECT_EQ(heard, 40);
}
}  // namespace physics_test
