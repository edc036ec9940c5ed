#include <box2d/box2d.h>

#include <string>

#include "PhysicsFixture.h"
#include "engine/physics/BoxCollider2D.h"

namespace physics_test {
namespace {

// Hears a body's trigger crossings in order, with where the body was at each.
struct Crossings : Component {
    struct Entry {
        bool enter;
        Collider2D* other;
        Vector2 at;
    };
    std::vector<Entry> log;
    void OnTriggerEnter2D(Collider2D* other) override { Add(true, other); }
    void OnTriggerExit2D(Collider2D* other) override { Add(false, other); }
    void Add(bool enter, Collider2D* other) {
        auto* rb = GetComponent<Rigidbody2D>();
        log.push_back({enter, other, rb ? rb->triggerCrossing() : Vector2{}});
    }
};

class TriggerTest : public PhysicsTest {
protected:
    static constexpr float kStep = 1.f / 60.f;
    static constexpr float kRadius = 0.15f;

    void SetUp() override {
        PhysicsTest::SetUp();
        Time::fixedDeltaTime = kStep;
        Physics2D::SetGravity({0.f, 0.f});
    }
    void TearDown() override {
        Time::fixedDeltaTime = 0.02f;
        Physics2D::SetGravity({0.f, -9.81f});
        PhysicsTest::TearDown();
    }

    static BoxCollider2D* Trigger(Vector2 size, Vector2 at = {}) {
        GameObject* go = GameObject::Create("trigger");
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return box;
    }
    static Rigidbody2D* Flier(Vector2 at, Vector2 velocity) {
        GameObject* go = GameObject::Create("ball");
        go->transform()->SetPosition(at);
        go->AddComponent<CircleCollider2D>()->SetRadius(kRadius);
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0.f);
        rb->SetCollisionDetectionMode(Rigidbody2D::CollisionDetectionMode::Continuous);
        rb->SetVelocity(velocity);
        go->AddComponent<Crossings>();
        return rb;
    }
    static void Steps(int n) { Frames(n, kStep); }
};

// The ball flies straight through the middle of a trigger from every phase of the step: each
// crossing is heard once, enter before exit, with the ball at the trigger's edge each time.
TEST_F(TriggerTest, EveryCrossingIsSeenOnceEnterBeforeExitAtEverySpeedAndPhase) {
    struct Size {
        const char* name;
        Vector2 size;
    };
    const Size sizes[] = {{"bird", {0.45f, 0.35f}}, {"cup", {0.3f, 0.3f}}, {"slow-motion area", {3.f, 3.f}}};
    // Up to the fastest launch of the tuning: Strength and Speed at 50, the violet ball, a perfect tap.
    const float speeds[] = {20.f, 100.f, 200.f, 435.f, 1000.f, 2500.f, 5000.f, 5710.f};
    constexpr int kPhases = 40;
    for (const Size& s : sizes) {
        for (float speed : speeds) {
            int seen = 0;
            for (int phase = 0; phase < kPhases; ++phase) {
                TearDown();
                SetUp();
                BoxCollider2D* trigger = Trigger(s.size);
                const float travel = speed * kStep;
                const float start = -0.5f * s.size.x - kRadius - 0.5f - travel * phase / kPhases;
                Rigidbody2D* ball = Flier({start, 0.f}, {speed, 0.f});
                const int steps = static_cast<int>((2.f * -start + 1.f) / travel) + 2;
                Steps(steps);
                const auto& log = ball->GetComponent<Crossings>()->log;
                const bool once = log.size() == 2 && log[0].enter && !log[1].enter && log[0].other == trigger &&
                                  log[1].other == trigger;
                if (!once) {
                    ADD_FAILURE() << s.name << " at " << speed << " phase " << phase << ": " << log.size() << " heard, "
                                  << ball->position().x;
                    for (const auto& e : log) ADD_FAILURE() << e.enter << " " << e.at.x;
                    continue;
                }
                // Where the edges were crossed, not where the steps ended.
                const float edge = 0.5f * s.size.x + kRadius;
                EXPECT_NEAR(log[0].at.x, -edge, 0.01f) << s.name << " at " << speed;
                EXPECT_NEAR(log[1].at.x, edge, 0.01f) << s.name << " at " << speed;
                ++seen;
            }
            EXPECT_EQ(seen, kPhases) << s.name << " at " << speed << " units/s";
        }
    }
}

// A ball that passes just clear of a trigger's edge, or grazes it, is told the truth.
TEST_F(TriggerTest, ANearMissIsNotACrossing) {
    struct Case {
        float offset;  // of the flight line above the trigger's centre
        int heard;
    };
    for (const Case c : {Case{0.15f + kRadius + 0.01f, 0}, Case{0.15f + kRadius - 0.01f, 2}}) {
        TearDown();
        SetUp();
        Trigger({0.3f, 0.3f});
        Rigidbody2D* ball = Flier({-5.f, c.offset}, {600.f, 0.f});
        Steps(4);
        EXPECT_EQ(static_cast<int>(ball->GetComponent<Crossings>()->log.size()), c.heard) << c.offset;
    }
}

// Several triggers crossed in one step are heard in the order of the path.
TEST_F(TriggerTest, CrossingsOfOneStepComeInPathOrder) {
    BoxCollider2D* first = Trigger({0.3f, 0.3f}, {1.f, 0.f});
    BoxCollider2D* second = Trigger({0.3f, 0.3f}, {2.f, 0.f});
    BoxCollider2D* third = Trigger({0.3f, 0.3f}, {3.f, 0.f});
    Rigidbody2D* ball = Flier({0.f, 0.f}, {300.f, 0.f});  // 5 units in the step
    Steps(1);
    const auto& log = ball->GetComponent<Crossings>()->log;
    ASSERT_EQ(log.size(), 6u);
    const Collider2D* order[] = {first, first, second, second, third, third};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(log[i].other, order[i]) << i;
        EXPECT_EQ(log[i].enter, i % 2 == 0) << i;
    }
}

// A ball that comes to rest inside a trigger has entered it once; leaving it later, or the
// trigger going away, is one exit.
TEST_F(TriggerTest, AnOverlapEndsOnceWhenTheBallLeavesOrTheTriggerGoes) {
    BoxCollider2D* area = Trigger({3.f, 3.f});
    Rigidbody2D* ball = Flier({-2.5f, 0.f}, {60.f, 0.f});
    Steps(1);
    ball->SetVelocity({});
    Steps(10);
    const auto& log = ball->GetComponent<Crossings>()->log;
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].enter);
    area->SetEnabled(false);
    Steps(1);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_FALSE(log[1].enter);
    area->SetEnabled(true);
    Steps(1);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_TRUE(log[2].enter);
    ball->SetVelocity({600.f, 0.f});
    Steps(2);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_FALSE(log[3].enter);
}

// Birds are triggers on a kinematic body that flies slowly; the fast ball still meets them.
TEST_F(TriggerTest, TriggersOnAMovingKinematicBodyAreCrossed) {
    GameObject* flock = GameObject::Create("flock");
    auto* body = flock->AddComponent<Rigidbody2D>();
    body->SetBodyType(Rigidbody2D::BodyType::Kinematic);
    body->SetVelocity({0.f, 3.f});
    GameObject* bird = GameObject::Create("bird", flock);
    auto* box = bird->AddComponent<BoxCollider2D>();
    box->SetSize({0.45f, 0.35f});
    box->SetIsTrigger(true);
    Rigidbody2D* ball = Flier({-10.f, 0.05f}, {700.f, 0.f});
    Steps(3);
    const auto& log = ball->GetComponent<Crossings>()->log;
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].enter);
    EXPECT_EQ(log[0].other, box);
}

// Colliders without a body share one static Box2D body; one moved by its transform is still
// where it is drawn for triggers and for solid contacts.
TEST_F(TriggerTest, StaticCollidersShareOneBodyAndAMovedOneIsStillSeen) {
    std::vector<BoxCollider2D*> triggers;
    for (int i = 0; i < 5; ++i) triggers.push_back(Trigger({0.5f, 0.5f}, {100.f + 3.f * i, 50.f}));
    auto* wall = GameObject::Create("wall")->AddComponent<BoxCollider2D>();
    wall->SetSize({0.2f, 4.f});
    wall->transform()->SetPosition({100.f, -50.f});
    Steps(3);
    EXPECT_EQ(PhysicsWorld::Instance().native()->GetBodyCount(), 1);
    triggers[2]->transform()->SetPosition({5.f, 0.f});
    wall->transform()->SetPosition({10.f, 0.f});
    Rigidbody2D* ball = Flier({0.f, 0.f}, {300.f, 0.f});
    Steps(6);
    const auto& log = ball->GetComponent<Crossings>()->log;
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].other, triggers[2]);
    EXPECT_NEAR(log[0].at.x, 5.f - 0.25f - kRadius, 0.01f);
    EXPECT_LT(ball->position().x, 10.f);  // stopped by the wall where it stands now
    EXPECT_LE(ball->velocity().x, 0.f);
    EXPECT_EQ(PhysicsWorld::Instance().native()->GetBodyCount(), 2);  // the shared one and the ball's

    // One that moves step after step gets a body of its own that follows it.
    for (int i = 0; i < 3; ++i) {
        triggers[4]->transform()->SetPosition({20.f + 0.1f * i, 5.f});
        Steps(1);
    }
    EXPECT_EQ(PhysicsWorld::Instance().native()->GetBodyCount(), 3);
    Rigidbody2D* second = Flier({20.2f, 0.f}, {0.f, 300.f});
    Steps(3);
    ASSERT_EQ(second->GetComponent<Crossings>()->log.size(), 2u);
    EXPECT_EQ(second->GetComponent<Crossings>()->log[0].other, triggers[4]);
}

}  // namespace
}  // namespace physics_test
