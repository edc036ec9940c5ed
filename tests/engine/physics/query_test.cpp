#include "PhysicsFixture.h"
#include "engine/physics/BoxCollider2D.h"

namespace physics_test {
namespace {

constexpr float kStep = 1.f / 60.f;

class DrawnOutlineTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Physics2D::SetGravity({0.f, 0.f});
    }
    void TearDown() override {
        Physics2D::SetGravity({0.f, -9.81f});
        PhysicsTest::TearDown();
    }
    // A static 2 × 2 box centred on the origin.
    static BoxCollider2D* Box() {
        auto* box = GameObject::Create("box")->AddComponent<BoxCollider2D>();
        box->SetSize({2.f, 2.f});
        return box;
    }
};

// Bounds are the drawn outline where the body is now, not the box Box2D swept over the last step.
TEST_F(DrawnOutlineTest, BoundsAreTheDrawnOutlineWhereTheBodyIs) {
    Rigidbody2D* ball = Ball({10.f - 400.f * kStep, 0.f}, 0.15f);
    ball->SetGravityScale(0.f);
    ball->SetVelocity({400.f, 0.f});
    PhysicsWorld::Instance().Step(kStep);
    ASSERT_NEAR(ball->position().x, 10.f, 1e-3f);
    const Bounds2D b = ball->GetComponent<CircleCollider2D>()->bounds();
    EXPECT_NEAR(b.min.x, 9.85f, 1e-3f);
    EXPECT_NEAR(b.max.x, 10.15f, 1e-3f);
    EXPECT_NEAR(b.min.y, -0.15f, 1e-3f);
    const Bounds2D box = Box()->bounds();
    EXPECT_NEAR(box.min.x, -1.f, 1e-3f);
    EXPECT_NEAR(box.max.y, 1.f, 1e-3f);
}

// Overlap queries and rays meet the outlines as drawn: no polygon skin, no circle inset.
TEST_F(DrawnOutlineTest, OverlapsAndRaysMeetTheDrawnOutlines) {
    BoxCollider2D* box = Box();
    Rigidbody2D* ball = Ball({5.f, 0.f}, 0.15f);
    auto* circle = ball->GetComponent<CircleCollider2D>();
    struct Overlap {
        Vector2 centre;
        float radius;
        Collider2D* expected;
    };
    const Overlap overlaps[] = {
        {{0.f, 1.03f + 0.1f}, 0.1f, nullptr},  // 0.03 above the box
        {{0.f, 0.97f + 0.1f}, 0.1f, box},      // 0.03 into it
        {{1.02f, 0.f}, 0.f, nullptr},          // a point beside it
        {{5.f, 0.16f + 0.1f}, 0.1f, nullptr},  // 0.01 above the ball
        {{5.f, 0.14f + 0.1f}, 0.1f, circle},   // 0.01 into it
    };
    for (const Overlap& o : overlaps)
        EXPECT_EQ(Physics2D::OverlapCircle(o.centre, o.radius), o.expected) << o.centre.x << ", " << o.centre.y;
    struct Ray {
        Vector2 origin, direction;
        Collider2D* expected;
        float distance;
    };
    const Ray rays[] = {
        {{-5.f, 0.f}, {1.f, 0.f}, box, 4.f},
        {{5.f, 5.f}, {0.f, -1.f}, circle, 4.85f},
        {{3.f, 0.f}, {1.f, 0.f}, circle, 1.85f},
        {{5.f + 0.145f, 5.f}, {0.f, -1.f}, circle, 5.f - std::sqrt(0.15f * 0.15f - 0.145f * 0.145f)},  // a graze
        {{5.f + 0.155f, 5.f}, {0.f, -1.f}, nullptr, 0.f},                                              // a near miss
    };
    for (const Ray& r : rays) {
        const RaycastHit2D hit = Physics2D::Raycast(r.origin, r.direction, 20.f);
        EXPECT_EQ(hit.collider, r.expected) << r.origin.x << ", " << r.origin.y;
        if (hit && r.expected) {
            EXPECT_NEAR(hit.distance, r.distance, 2e-3f) << r.origin.x << ", " << r.origin.y;
        }
    }
}

// The ball's inertia is a disc of its drawn radius: ½ m r².
TEST_F(DrawnOutlineTest, InertiaFollowsTheDrawnRadius) {
    for (const float radius : {0.15f, 0.5f}) {
        Rigidbody2D* ball = Ball({0.f, 3.f * radius}, radius);
        ball->SetMass(2.f);
        EXPECT_NEAR(ball->inertia(), 0.5f * 2.f * radius * radius, 1e-4f) << radius;
    }
}

// Drag over a step split into sub-steps brakes as much as one step would: v / (1 + h · drag).
TEST_F(DrawnOutlineTest, DampingOverSubStepsEqualsOneStep) {
    for (const float speed : {20.f, 2000.f}) {
        SetUp();
        Rigidbody2D* ball = Ball({0.f, 0.f}, 0.15f);
        ball->SetGravityScale(0.f);
        ball->SetDrag(10.f);
        ball->SetAngularDrag(5.f);
        ball->SetVelocity({speed, 0.f});
        ball->SetAngularVelocity(100.f);
        PhysicsWorld::Instance().Step(kStep);
        EXPECT_NEAR(ball->velocity().x / speed, 1.f / (1.f + kStep * 10.f), 1e-4f) << speed;
        EXPECT_NEAR(ball->angularVelocity() / 100.f, 1.f / (1.f + kStep * 5.f), 1e-4f) << speed;
        EXPECT_FLOAT_EQ(ball->drag(), 10.f);
    }
}

// A kinematic body moved far in one step arrives: its speed counts when sub-steps are chosen.
TEST_F(DrawnOutlineTest, AKinematicBodyMovedFarInOneStepArrives) {
    GameObject* go = GameObject::Create("mover");
    go->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    auto* body = go->AddComponent<Rigidbody2D>();
    body->SetBodyType(Rigidbody2D::BodyType::Kinematic);
    Rigidbody2D* ball = Ball({0.f, 50.f}, 0.15f);  // something dynamic in the world
    ball->SetGravityScale(0.f);
    for (const float target : {20.f, 200.f}) {
        body->MovePosition({target, 0.f});
        PhysicsWorld::Instance().Step(kStep);
        EXPECT_NEAR(body->position().x, target, 1e-3f);
    }
}

}  // namespace
}  // namespace physics_test
