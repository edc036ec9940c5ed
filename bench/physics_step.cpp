// One physics step of a round-like world through the engine's physics layer against a bare
// Box2D world holding the same bodies and fixtures; prints the ratio of the two, same run.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsUnits.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {
using namespace engine;

constexpr float kStep = 0.02f;
constexpr int kStepsPerThrow = 150;  // the ball is thrown again every 3 s of simulation
const Vector2 kBallStart{0.f, 1.5f};
const Vector2 kBallVelocity{15.f, 6.f};

// Solid contacts and trigger entries go into one total, so the count shows that a throw really
// reaches the elements, whichever kind they are.
struct HitCounter : Component {
    int hits = 0;
    void OnCollisionEnter2D(const Collision2D&) override { ++hits; }
    void OnTriggerEnter2D(Collider2D*) override { ++hits; }
};

// A wavy planet outline of 2,000 points around (0, -500), radius 500, in its local frame.
std::vector<Vector2> PlanetPath() {
    std::vector<Vector2> path;
    for (int k = 0; k < 2000; ++k) {
        const float a = k * 6.2831853f / 2000.f;
        // The integer division makes blocks of 40 points, and each seventh block is raised by 1.5:
        // points 0 to 39, then 280 to 319, and so on. The ripple of 0.6 keeps the radius at 499.4
        // or more.
        const float r = 500.f + 0.6f * std::sin(k * 0.37f) + ((k / 40) % 7 == 0 ? 1.5f : 0.f);
        path.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return path;
}

// Fills the global runtime and physics world, so only one can be in use at a time. Both are reset
// first because the benchmark library may call a benchmark function several times while it settles
// the iteration count.
struct RoundWorld {
    Rigidbody2D* ball = nullptr;

    RoundWorld() {
        Runtime::Instance().Reset();
        PhysicsWorld::Reset();
        GameObject* planet = GameObject::Create("planet");
        planet->transform()->SetPosition({0.f, -500.f});
        auto* ground = planet->AddComponent<PolygonCollider2D>();
        ground->SetPath(0, PlanetPath());
        ground->SetSharedMaterial(std::make_shared<PhysicsMaterial2D>(0.4f, 0.5f));
        for (int i = 0; i < 12; ++i) {
            // Obstacles and greens (solid) alternate with concave trigger areas along the surface.
            GameObject* go = GameObject::Create("element", planet);
            // The element shares the planet's centre and is placed by rotation alone: the twelve
            // sit at -2 to -24 degrees. Each spans 1.6 degrees, which leaves 0.4 degrees between
            // neighbours.
            go->transform()->SetLocalRotation(-2.f * static_cast<float>(i + 1));
            go->transform()->SetLocalPosition({0.f, 0.f});
            auto* poly = go->AddComponent<PolygonCollider2D>();
            std::vector<Vector2> outline;
            for (int k = 0; k <= 60; ++k) {
                // Walks the top edge in 61 points from 89.2 to 90.8 degrees. The radius swings
                // around 502, by 0.5 for even elements and by 2 for odd ones, so it never drops
                // below 500.
                const float a = (90.f - 0.8f + 1.6f * k / 60.f) * 0.017453292f;
                const float r = 501.f + (i % 2 ? 2.f : 0.5f) * std::sin(k * 0.3f) + 1.f;
                outline.push_back({r * std::cos(a), r * std::sin(a)});
            }
            // The last two points run back along radius 499 and close the outline. That is under
            // the lowest ground radius of 499.4, so no gap opens below an element.
            outline.push_back({499.f * std::cos(90.8f * 0.017453292f), 499.f * std::sin(90.8f * 0.017453292f)});
            outline.push_back({499.f * std::cos(89.2f * 0.017453292f), 499.f * std::sin(89.2f * 0.017453292f)});
            poly->SetPath(0, outline);
            poly->SetIsTrigger(i % 2 == 1);
        }
        GameObject* ballGo = GameObject::Create("ball");
        ballGo->transform()->SetPosition(kBallStart);
        ballGo->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
        ball = ballGo->AddComponent<Rigidbody2D>();
        ball->SetCollisionDetectionMode(Rigidbody2D::CollisionDetectionMode::Continuous);
        ballGo->AddComponent<HitCounter>();
        // Needs `ball`, so it comes after the body has been added.
        Throw();
    }
    void Throw() {
        ball->SetPosition(kBallStart);
        ball->SetRotation(0.f);
        ball->SetVelocity(kBallVelocity);
        // The spin is in degrees per second: 15 * 15 + 6 * 6 gives -261.
        ball->SetAngularVelocity(-kBallVelocity.SqrMagnitude());
    }
};

// The same bodies and fixtures, copied from the layer's Box2D world, with no layer around them.
struct BareWorld {
    std::unique_ptr<b2World> world;
    b2Body* ball = nullptr;

    // Reads `source` only during construction: CreateFixture clones the shape it is given, so the
    // copy owns all its fixtures. The source must hold exactly one dynamic body, since that one
    // becomes `ball` and Throw() uses it unconditionally.
    explicit BareWorld(b2World* source) : world(std::make_unique<b2World>(source->GetGravity())) {
        for (b2Body* b = source->GetBodyList(); b; b = b->GetNext()) {
            b2BodyDef def;
            def.type = b->GetType();
            def.position = b->GetPosition();
            def.angle = b->GetAngle();
            def.linearDamping = b->GetLinearDamping();
            def.angularDamping = b->GetAngularDamping();
            def.gravityScale = b->GetGravityScale();
            def.bullet = b->IsBullet();
            b2Body* copy = world->CreateBody(&def);
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.restitutionThreshold = f->GetRestitutionThreshold();
                fd.isSensor = f->IsSensor();
                copy->CreateFixture(&fd);
            }
            if (def.type == b2_dynamicBody) {
                // CreateFixture recomputes a body's mass from the fixture densities, so the
                // source's mass data is set after the last fixture to have the final word.
                b2MassData mass;
                b->GetMassData(&mass);
                copy->SetMassData(&mass);
                ball = copy;
            }
        }
        // Velocities are not part of the copy; this throw supplies them.
        Throw();
    }
    void Throw() {
        // The copied world is in Box2D's metres, like the layer's own.
        ball->SetTransform(PhysicsUnits::ToBox2D(kBallStart), 0.f);
        ball->SetLinearVelocity(PhysicsUnits::ToBox2D(kBallVelocity));
        // Box2D wants radians per second, so the layer's -261 degrees become about -4.56.
        ball->SetAngularVelocity(-kBallVelocity.SqrMagnitude() * 0.017453292f);
        ball->SetAwake(true);
    }
};

void BM_StepThroughLayer(benchmark::State& state) {
    RoundWorld round;
    int n = 0;
    for (auto _ : state) {
        // The counter is raised before the test, so the constructor's throw covers steps 1 to 149
        // and the next comes just before step 150. Throws are timed here and in the bare benchmark
        // alike, which keeps the two comparable.
        if (++n % kStepsPerThrow == 0) round.Throw();
        PhysicsWorld::Instance().Step(kStep);
    }
    // A total over all the run's iterations, not a rate. It is read before Reset() clears the
    // scene that holds the counter.
    state.counters["hits"] = round.ball->GetComponent<HitCounter>()->hits;
    Runtime::Instance().Reset();
}

void BM_StepBareBox2D(benchmark::State& state) {
    RoundWorld round;  // built only to copy its fixtures
    BareWorld bare(PhysicsWorld::Instance().native());
    int n = 0;
    for (auto _ : state) {
        if (++n % kStepsPerThrow == 0) bare.Throw();
        // The layer's own iteration counts and the same step length give the solver equal settings
        // on both sides.
        bare.world->Step(kStep, PhysicsWorld::velocityIterations, PhysicsWorld::positionIterations);
    }
    int bodies = 0;
    for (b2Body* b = bare.world->GetBodyList(); b; b = b->GetNext()) ++bodies;
    state.counters["bodies"] = bodies;
    Runtime::Instance().Reset();
}

BENCHMARK(BM_StepThroughLayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepBareBox2D)->Unit(benchmark::kMicrosecond);

// Prints the usual table, then our step time over the bare one.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Plain runs, or the mean when repetitions are asked for.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "mean")
                times[r.run_name.function_name] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // CPU time by function name, without any suffix for repetitions, so main can look it up by the
    // plain name. With repetitions, the mean is reported after the single runs and overwrites
    // their entries.
    std::map<std::string, double> times;
};
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto layer = reporter.times.find("BM_StepThroughLayer");
    const auto bare = reporter.times.find("BM_StepBareBox2D");
    // Either entry is absent when a filter leaves out its benchmark, and then no ratio is printed.
    // Both use microseconds, so the units cancel: 30 against 20 prints 1.50.
    if (layer != reporter.times.end() && bare != reporter.times.end() && bare->second > 0.0)
        std::printf("physics step, layer / bare Box2D: %.2f\n", layer->second / bare->second);
    benchmark::Shutdown();
    return 0;
}
