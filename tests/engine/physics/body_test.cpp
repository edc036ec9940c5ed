// Units, steps and time, transform syncing, polygon paths, queries and the non-finite guard.
#include <functional>
#include <string>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsUnits.h"
#include "engine/physics/PolygonDecomposition.h"

namespace physics_test {

// With gravity and angular drag off, both speeds stay constant, so 50 frames of 0.02 s must give
// exactly one second's worth: 2 units and 90 degrees. Body and transform are both checked, because
// the result has to be written back to the transform.
TEST_F(PhysicsTest, VelocityAndAngularVelocityUnits) {
    Rigidbody2D* ball = Ball({0.f, 10.f});
    ball->SetGravityScale(0.f);
    ball->SetAngularDrag(0.f);
    ball->SetVelocity({2.f, 0.f});
    ball->SetAngularVelocity(90.f);
    Frames(50);  // one second
    EXPECT_NEAR(ball->position().x, 2.f, 1e-3f);
    EXPECT_NEAR(ball->rotation(), 90.f, 0.01f);
    EXPECT_NEAR(ball->angularVelocity(), 90.f, 1e-3f);
    EXPECT_NEAR(ball->transform()->rotation(), 90.f, 0.01f);
    EXPECT_NEAR(ball->transform()->position().x, 2.f, 1e-3f);

    // Drag is damping: v <- v / (1 + h * drag) each step.
    ball->SetDrag(5.f);
    ball->SetAngularDrag(5.f);
    ball->SetVelocity({10.f, 0.f});
    // One frame is one step here, so each speed is divided once by 1.1: 10 becomes about 9.091,
    // and the 90 degrees per second left from above becomes about 81.82.
    Frames(1);
    EXPECT_NEAR(ball->velocity().x, 10.f / (1.f + 0.02f * 5.f), 1e-4f);
    EXPECT_NEAR(ball->angularVelocity(), 90.f / (1.f + 0.02f * 5.f), 1e-3f);
}

TEST_F(PhysicsTest, StepsFollowScaledTimeAndTheStepLength) {
    struct Case {
        float timeScale, fixedDt;
        double frame;
        int steps;
    };
    // Steps are the scaled frame time divided by the step length, rounded down. The second case
    // has 0.1 * 0.5 = 0.05 s, which holds two steps of 0.02 and leaves 0.01 over; the third has
    // 0.001 s, exactly one step.
    for (const Case c : {Case{1.f, 0.02f, 0.1, 5}, {0.5f, 0.02f, 0.1, 2}, {0.01f, 0.001f, 0.1, 1}}) {
        SetUp();
        Time::timeScale = c.timeScale;
        Time::fixedDeltaTime = c.fixedDt;
        Rigidbody2D* ball = Ball({0.f, 10.f});
        ball->SetGravityScale(0.f);
        ball->SetVelocity({1.f, 0.f});
        int steps = 0;
        // The hook captures a local counter by reference, so it is removed before the counter goes
        // out of scope.
        const auto hook = Runtime::Instance().AddHook(Phase::FixedStep, [&] { ++steps; });
        Runtime::Instance().Frame(c.frame);
        Runtime::Instance().RemoveHook(hook);
        EXPECT_EQ(steps, c.steps) << c.timeScale << " " << c.fixedDt;
        // At 1 unit per second the distance equals the simulated time: 0.1, 0.04 and 0.001. This
        // shows that the steps also had the right length, not just the right count.
        EXPECT_NEAR(ball->position().x, c.steps * c.fixedDt, 1e-5f);
    }
    // Free fall over several steps in one frame matches Box2D's integration.
    SetUp();
    // The expected five steps need a time scale of 1 and a step of 0.02 again, so this part relies
    // on the reset to undo the last case's values.
    Rigidbody2D* ball = Ball({0.f, 10.f});
    Frames(1, 0.1);
    float v = 0.f, y = 10.f;
    // Velocity is updated before position, so step n falls n * 9.81 * 0.0004. Five steps add up to
    // 15 such parts, about 0.0589, and y ends near 9.9411.
    for (int i = 0; i < 5; ++i) {
        v -= 9.81f * 0.02f;
        y += v * 0.02f;
    }
    EXPECT_NEAR(ball->position().y, y, 1e-4f);
}

// Either setter is visible through the other getter, with z = 0 when the value was set in 2D. A
// refused value leaves the whole previous vector in place, including the component that was
// finite.
TEST_F(PhysicsTest, GravityIsGlobalWithAnEqual3DCopy) {
    Physics2D::SetGravity({3.f, -4.f});
    EXPECT_EQ(Physics::gravity(), (Vector3{3.f, -4.f, 0.f}));
    Physics::SetGravity({0.f, 9.81f, 0.f});
    EXPECT_EQ(Physics2D::gravity(), (Vector2{0.f, 9.81f}));
    Physics2D::SetGravity({std::nanf(""), 0.f});  // refused
    EXPECT_EQ(Physics2D::gravity(), (Vector2{0.f, 9.81f}));
    Rigidbody2D* ball = Ball({0.f, 0.f});
    // Gravity now points up, so one second from rest lifts the ball about 5 units.
    Frames(50);
    EXPECT_GT(ball->position().y, 4.f);
}

TEST_F(PhysicsTest, BodyFollowsItsTransform) {
    GameObject* pivot = GameObject::Create("pivot");
    pivot->transform()->SetPosition({0.f, -10.f});
    pivot->transform()->SetRotation(90.f);
    Rigidbody2D* ball = Ball({0.f, 0.f});
    ball->transform()->SetParent(pivot->transform());
    ball->transform()->SetLocalPosition({0.f, 5.f, 0.3f});  // world (-5, -10) under the turned pivot
    ball->SetGravityScale(0.f);
    ball->SetVelocity({1.f, 0.f});
    Frames(1);
    // The velocity is in world space: the ball moves along world x although its parent is turned
    // by 90 degrees.
    EXPECT_NEAR(ball->position().x, -5.f + 0.02f, 1e-4f);
    EXPECT_NEAR(ball->position().y, -10.f, 1e-4f);
    EXPECT_NEAR(ball->transform()->position().x, -5.f + 0.02f, 1e-4f);
    // Writing the body's pose back changes only x and y; the local depth must survive.
    EXPECT_FLOAT_EQ(ball->transform()->localPosition().z, 0.3f);
    // Turning the parent moves the body before the next step; the velocity is kept.
    pivot->transform()->SetRotation(0.f);
    Frames(1);
    EXPECT_NEAR(ball->position().x, 0.02f, 1e-3f);  // local (0, 4.98) unturned, then one step
    EXPECT_NEAR(ball->position().y, -5.02f, 1e-3f);
    EXPECT_NEAR(ball->velocity().x, 1.f, 1e-5f);
    // Kinematic bodies are not moved by gravity.
    ball->SetIsKinematic(true);
    ball->SetVelocity({});
    ball->SetGravityScale(1.f);
    const Vector2 before = ball->position();
    Frames(10);
    // Compared exactly, so even a tiny drift from converting between body and parented transform
    // would fail.
    EXPECT_EQ(ball->position(), before);
}

// The trigger has no body of its own and is carried by its parent's transform. Moving it must keep
// the existing contact: if the shape were rebuilt each frame, the recorder would hear repeated
// enters and exits.
TEST_F(PhysicsTest, MovingStaticTriggerKeepsItsContact) {
    GameObject* ring = GameObject::Create("ring");
    GameObject* bird = GameObject::Create("bird", ring);
    bird->transform()->SetLocalPosition({0.f, 5.f});
    auto* box = bird->AddComponent<BoxCollider2D>();
    box->SetIsTrigger(true);
    Rigidbody2D* ball = Ball({5.f, 0.f});
    ball->SetGravityScale(0.f);
    // Awake: a static collider moving in does not wake sleepers.
    ball->SetVelocity({0.f, 2.f * PhysicsUnits::FromBox2D(b2_linearSleepTolerance)});
    auto* rec = ball->GetComponent<Recorder>();
    for (int i = 0; i < 90; ++i) {
        // The bird starts at (0, 5), and 90 turns of one degree bring it to (5, 0), where the ball
        // waits.
        ring->transform()->Rotate(-1.f);  // the bird sweeps over the ball at -90 degrees
        Frames(1);
    }
    EXPECT_EQ(rec->triggerEnters.size(), 1u);
    EXPECT_EQ(rec->triggerExits.size(), 0u);
    // Still one shape, so the 90 moves left no extra ones behind.
    EXPECT_EQ(box->shapeCount(), 1);
    // At 120 degrees in all the bird is near (4.33, -2.5), clear of the ball.
    ring->transform()->Rotate(-30.f);
    Frames(1);
    EXPECT_EQ(rec->triggerExits.size(), 1u);
}

TEST_F(PhysicsTest, ConcavePathBecomesSolidOutlineOrConvexPieces) {
    // A cup: the ball dropped into it lands on its inner floor at y = 1.
    GameObject* cup = GameObject::Create("cup");
    auto* poly = cup->AddComponent<PolygonCollider2D>();
    // Setting path 1 while only path 0 exists extends the list to two paths.
    poly->SetPath(1,
                  {{-3.f, 0.f}, {3.f, 0.f}, {3.f, 4.f}, {2.f, 4.f}, {2.f, 1.f}, {-2.f, 1.f}, {-2.f, 4.f}, {-3.f, 4.f}});
    EXPECT_EQ(poly->pathCount(), 2);  // path 0 keeps the default square, inside the floor
    poly->SetPath(0, {});
    EXPECT_EQ(poly->shapeCount(), 8);  // one loop of two-sided edges, one a side
    Rigidbody2D* ball = Ball({0.f, 6.f});
    Frames(100);
    // The floor at 1 plus the radius of 0.25. The fall of 4.75 units takes about one second, so
    // two seconds leave time to settle.
    EXPECT_NEAR(ball->position().y, 1.25f, 0.05f);
    // Box2D edges have no inside, so a point in the wall or floor is only found if the outline
    // itself is tested. The third point lies in the open cup and must miss.
    EXPECT_TRUE(poly->OverlapPoint({-2.5f, 3.f}));
    EXPECT_TRUE(poly->OverlapPoint({0.f, 0.5f}));
    EXPECT_FALSE(poly->OverlapPoint({0.f, 2.f}));
    EXPECT_EQ(Physics2D::OverlapPoint({0.f, 0.5f}), poly);
    const Bounds2D b = poly->bounds();
    EXPECT_NEAR(b.min.x, -3.f, 0.02f);
    EXPECT_NEAR(b.max.y, 4.f, 0.02f);
    // The same cup as a trigger is convex pieces covering the same area.
    poly->SetIsTrigger(true);
    // A concave cup cannot be a single convex shape; the exact number is left to the
    // decomposition.
    EXPECT_GT(poly->shapeCount(), 1);
    EXPECT_TRUE(poly->OverlapPoint({2.5f, 3.f}));
    EXPECT_FALSE(poly->OverlapPoint({0.f, 2.f}));
}

// Two hard outlines are split, and the pieces are checked for size, convexity and total area. The
// limit of 8 matches Box2D's maximum number of polygon vertices.
TEST(PolygonDecompositionTest, PiecesAreConvexAndCoverTheOutline) {
    using Path = PolygonDecomposition::Path;
    Path star, green;
    for (int i = 0; i < 24; ++i) {
        // Radii alternate between 3 and 1 every 15 degrees, which gives 12 spikes with a concave
        // corner between neighbours.
        const float a = i * 6.2831853f / 24.f, r = i % 2 ? 1.f : 3.f;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    // A wavy green on a planet of radius 500: 400 surface points, then two inner points.
    for (int k = 0; k <= 400; ++k) {
        const float phi = (-100.f + 20.f * k / 400.f) * 0.017453292f;
        const float r = 500.f + 0.4f * std::sin(k * 0.2f);
        // Negating the sine puts the surface at the top of the planet, running left to right. With
        // the inner points coming back right to left, the outline is clockwise, unlike the star,
        // so CounterClockwise has to turn it round.
        green.push_back({r * std::cos(phi), -r * std::sin(phi)});
    }
    green.push_back({490.f * std::cos(-80.f * 0.017453292f), -490.f * std::sin(-80.f * 0.017453292f)});
    green.push_back({490.f * std::cos(-100.f * 0.017453292f), -490.f * std::sin(-100.f * 0.017453292f)});
    for (const Path& outline : {star, green}) {
        const Path ccw = PolygonDecomposition::CounterClockwise(PolygonDecomposition::Clean(outline, 0.01f));
        float area = 0.f;
        for (const Path& piece : PolygonDecomposition::ConvexPieces(ccw, 8)) {
            EXPECT_LE(piece.size(), 8u);
            EXPECT_TRUE(PolygonDecomposition::IsConvex(piece));
            area += PolygonDecomposition::SignedArea2(piece);
        }
        const float total = PolygonDecomposition::SignedArea2(ccw);
        // Comparing a ratio cancels any constant factor in SignedArea2. A gap makes the sum too
        // small and an overlap makes it too large.
        EXPECT_NEAR(area / total, 1.f, 1e-3f);
    }
}

// A group that turns as one kinematic body: a trigger placed and scaled on it after its shapes
// were built takes its new place, and rides along as the group turns.
TEST_F(PhysicsTest, TriggerOnAKinematicGroupTakesItsPlaceAndRidesAlong) {
    GameObject* ring = GameObject::Create("ring");
    auto* group = ring->AddComponent<Rigidbody2D>();
    group->SetBodyType(Rigidbody2D::BodyType::Kinematic);
    // The pivot between the two means the box has to find its body two levels up.
    GameObject* pivot = GameObject::Create("pivot", ring);
    GameObject* bird = GameObject::Create("bird", pivot);
    auto* box = bird->AddComponent<BoxCollider2D>();
    box->SetIsTrigger(true);
    bird->transform()->SetLocalPosition({0.f, 5.f});
    bird->transform()->SetLocalScale({2.f, 2.f, 1.f});
    Rigidbody2D* ball = Ball({5.f, 0.f});
    ball->SetGravityScale(0.f);
    // A slow drift: over the 91 frames it adds up to less than 0.04 units, so the ball stays in
    // the bird's path.
    ball->SetVelocity({0.f, 0.02f});
    auto* rec = ball->GetComponent<Recorder>();
    Frames(1);
    EXPECT_EQ(box->attachedRigidbody(), group);
    // The unit box at twice its size reaches from y = 4 to 6; unscaled it would end at 5.5. The
    // next check makes sure nothing is left at the origin, where the box was first added.
    EXPECT_TRUE(box->OverlapPoint({0.f, 5.9f}));  // inside only at twice the size
    EXPECT_FALSE(box->OverlapPoint({0.f, 0.f}));
    for (int i = 0; i < 90; ++i) {
        ring->transform()->Rotate(-1.f);  // the bird sweeps over the ball at -90 degrees
        Frames(1);
    }
    EXPECT_EQ(rec->triggerEnters.size(), 1u);
    EXPECT_EQ(rec->triggerExits.size(), 0u);
    EXPECT_TRUE(box->OverlapPoint({5.9f, 0.f}));
    ring->transform()->Rotate(-30.f);
    Frames(1);
    EXPECT_EQ(rec->triggerExits.size(), 1u);
}

TEST_F(PhysicsTest, ColliderJoinsABodyAddedAfterIt) {
    GameObject* go = GameObject::Create("late");
    go->transform()->SetPosition({0.f, 5.f});
    auto* circle = go->AddComponent<CircleCollider2D>();
    EXPECT_EQ(circle->attachedRigidbody(), nullptr);
    auto* rb = go->AddComponent<Rigidbody2D>();
    EXPECT_EQ(circle->attachedRigidbody(), rb);
    Frames(10);
    EXPECT_LT(rb->position().y, 5.f);
    // Destroying the body takes effect at once, since the next line already sees the collider
    // without it. The shape count shows that the collider was neither lost nor doubled by the two
    // moves.
    Object::Destroy(rb);  // the collider goes back to a static body of its own
    EXPECT_EQ(circle->attachedRigidbody(), nullptr);
    EXPECT_EQ(circle->shapeCount(), 1);
}

TEST_F(PhysicsTest, QueriesRespectMasksAndTriggers) {
    PolygonCollider2D* ground = Ground();
    Rigidbody2D* ball = Ball({0.f, 5.f});
    ball->gameObject()->SetLayer(3);
    ball->SetGravityScale(0.f);
    Frames(1);
    // The ray starts above both objects and meets the ball first, its top being at y = 5.25.
    RaycastHit2D hit = Physics2D::Raycast({0.f, 10.f}, {0.f, -1.f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.rigidbody, ball);
    // The mask has every bit but layer 3, so the ray passes the ball and reaches the ground 10
    // units down.
    hit = Physics2D::Raycast({0.f, 10.f}, {0.f, -1.f}, 100.f, ~(1 << 3));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, ground);
    EXPECT_NEAR(hit.point.y, 0.f, 0.02f);
    EXPECT_NEAR(hit.distance, 10.f, 0.02f);
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);
    EXPECT_FALSE(Physics2D::Raycast({0.f, 10.f}, {0.f, 1.f}));
    EXPECT_EQ(Physics2D::OverlapCircle({0.3f, 5.f}, 0.1f), ball->GetComponent<CircleCollider2D>());
    EXPECT_EQ(Physics2D::OverlapCircle({0.f, -1.f}, 0.1f), ground);  // inside the solid outline
    ball->GetComponent<CircleCollider2D>()->SetIsTrigger(true);
    Physics2D::queriesHitTriggers = false;
    EXPECT_EQ(Physics2D::OverlapCircle({0.3f, 5.f}, 0.1f), nullptr);
    // The switch is static and would carry over into later tests. The check above is an EXPECT,
    // which does not leave the test on failure, so this line still runs.
    Physics2D::queriesHitTriggers = true;
}

// The first bad value freezes the body, raises the event and logs one error. Further bad values
// stay silent until ClearNonFinite, after which the next one is reported again.
TEST_F(PhysicsTest, NonFiniteValuesFreezeTheBodyOnce) {
    Rigidbody2D* ball = Ball({1.f, 2.f});
    int raised = 0;
    ball->onNonFinite.Add([&] { ++raised; });
    ball->SetVelocity({4.f, 0.f});
    // The log counter may already hold earlier errors, so only the difference is checked.
    const int errors = Log::CountOf(Log::Level::Error);
    ball->AddForce({std::nanf(""), 0.f});
    ball->SetVelocity({INFINITY, 1.f});
    EXPECT_TRUE(ball->hadNonFinite());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Log::CountOf(Log::Level::Error), errors + 1);
    // The earlier, valid velocity of 4 is dropped as well, while the position keeps its last good
    // value.
    EXPECT_EQ(ball->velocity(), Vector2{});
    EXPECT_EQ(ball->position(), (Vector2{1.f, 2.f}));
    Frames(5);
    EXPECT_TRUE(ball->position().IsFinite());
    ball->ClearNonFinite();
    ball->SetPosition({NAN, 0.f});
    EXPECT_EQ(raised, 2);
}

// A static collider moved by a script between steps (itself or any parent, by any setter) is
// where its transform says at the next step; one left alone stays put.
TEST_F(PhysicsTest, StaticColliderMovedByAScriptIsSyncedBeforeTheNextStep) {
    // Runs its action once, in the first Update after it is set, then forgets it, so later frames
    // show whether the move lasts without being repeated.
    struct Mover : Component {
        std::function<void()> move;
        void Update() override {
            if (move) move();
            move = nullptr;
        }
    };
    struct Case {
        const char* name;
        std::function<void(Transform* root, Transform* parent, Transform* self, Transform* other)> move;
    };
    // Self starts at (5, 0). It goes to (4, 3) when moved itself, to (9, 3) with its parent or
    // under the new one, whose SetParent call keeps the local position, and to about (3, -4) when
    // the root turns. The last case writes the pose it already has and must change nothing.
    const std::vector<Case> cases = {
        {"itself",
         [](Transform*, Transform*, Transform* self, Transform*) {
             self->SetPosition({4.f, 3.f, 0.f});
         }},
        {"its parent",
         [](Transform*, Transform* parent, Transform*, Transform*) {
             parent->SetLocalPosition({4.f, 3.f, 0.f});
         }},
        {"its root turned",
         [](Transform* root, Transform*, Transform*, Transform*) { root->SetLocalRotation(-53.13010235f); }},
        {"a new parent",
         [](Transform*, Transform*, Transform* self, Transform* other) { self->SetParent(other, false); }},
        {"the same pose written",
         [](Transform*, Transform*, Transform* self, Transform*) { self->SetPosition(self->position()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Instance().Reset();
        PhysicsWorld::Reset();
        GameObject* root = GameObject::Create("root");
        GameObject* parent = GameObject::Create("parent", root);
        GameObject* self = GameObject::Create("self", parent);
        self->transform()->SetLocalPosition({5.f, 0.f, 0.f});
        GameObject* other = GameObject::Create("other");
        other->transform()->SetPosition({4.f, 3.f, 0.f});
        auto* box = self->AddComponent<BoxCollider2D>();
        GameObject* still = GameObject::Create("still", parent);
        // A sibling under the same parent: it stays put when only self moves, but follows when the
        // parent or root does.
        still->transform()->SetLocalPosition({-5.f, 0.f, 0.f});
        auto* stillBox = still->AddComponent<BoxCollider2D>();
        Frames(2);
        ASSERT_TRUE(box->OverlapPoint({5.f, 0.f}));
        auto* mover = root->AddComponent<Mover>();
        Frames(1);  // started
        // Captures by reference are fine because the action runs in the next frame, within this
        // loop pass.
        mover->move = [&] { c.move(root->transform(), parent->transform(), self->transform(), other->transform()); };
        Frames(1);  // moved in Update, after this frame's step
        const Vector3 p = self->transform()->position();
        // This frame's step comes before its Update, so it is the first step to see the new
        // transform.
        Frames(1);
        EXPECT_TRUE(box->OverlapPoint({p.x, p.y}));
        // The name is a char pointer; the std::string makes this compare text instead of
        // addresses.
        const bool moved = std::string(c.name) != "the same pose written";
        // Every real move takes the box at least 3 units away in y, so its old centre must be
        // empty. This catches a shape that was copied rather than moved.
        EXPECT_EQ(box->OverlapPoint({5.f, 0.f}), !moved);
        const Vector3 s = still->transform()->position();
        EXPECT_TRUE(stillBox->OverlapPoint({s.x, s.y}));
    }
}

}  // namespace physics_test
