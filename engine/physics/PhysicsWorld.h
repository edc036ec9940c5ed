#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/math/Vector.h"

class b2Body;
class b2Fixture;
class b2World;

namespace engine {

class Collider2D;
class ContactRecorder;
class Rigidbody2D;
class TriggerSweep;
struct ContactEvent;

// The one Box2D world of the runtime. Created on first use; while any body or collider exists it
// steps once per physics step (after the components' FixedUpdate) by Time::fixedDeltaTime, so
// scaled time and the step length together set the pace: a smaller fixedDeltaTime with a lower
// timeScale gives a slow motion with finer steps. Around each step it syncs hand-moved
// transforms and layer changes into Box2D, splits the step when a body is too fast for one
// Box2D step (see PhysicsUnits), sweeps the moving bodies against the triggers after every Box2D
// step (see TriggerSweep), writes the bodies' poses back, guards against non-finite values and
// then delivers the recorded contacts to the components, since Box2D forbids changing bodies
// inside its callbacks.
class PhysicsWorld {
public:
    static constexpr int velocityIterations = 8;
    static constexpr int positionIterations = 3;
    // A step whose fastest body would travel farther than Box2D lets it in one step runs as
    // this many equal Box2D steps at most (beyond it the speed is clipped, and logged).
    static constexpr int maxSubSteps = 32;

    static PhysicsWorld& Instance();
    // Back to an empty world with default gravity and layer matrix (tests). Live colliders and
    // bodies are cut loose first and stay inert until enabled again.
    static void Reset();

    void Step(float dt);
    bool stepping() const { return m_stepping; }
    // Box2D steps the last Step ran as (1 unless a body was too fast for one).
    int lastSubSteps() const { return m_lastSubSteps; }
    // Steps run since the world was built.
    uint64_t stepCount() const { return m_stepCount; }
    b2World* native() { return m_world.get(); }
    // The static body at the origin that holds the colliders without a body of their own.
    b2Body* staticBody();

    Vector2 gravity() const { return m_gravity; }
    float gravityZ() const { return m_gravityZ; }
    void SetGravity(Vector2 gravity, float z);

    bool LayersCollide(int a, int b) const;
    void IgnoreLayerCollision(int a, int b, bool ignore);
    uint32_t LayerMask(int layer) const;
    const uint32_t* layerMasks() const { return m_masks.data(); }

    // Trigger overlaps of the fixture, or of the body's fixtures, end now (they are going away).
    void ForgetTriggers(const b2Fixture* fixture);
    void ForgetTriggers(const b2Body* body);
    const TriggerSweep& triggers() const { return *m_sweep; }

    // Colliders that currently have shapes.
    const std::vector<Collider2D*>& colliders() const { return m_colliders; }

    // Used by colliders and bodies; destructors pass updateHook = false, as the runtime may be
    // going away with them at exit.
    void Add(Collider2D* collider);
    void Remove(Collider2D* collider, bool updateHook = true);
    void Add(Rigidbody2D* body);
    void Remove(Rigidbody2D* body, bool updateHook = true);

private:
    PhysicsWorld();
    ~PhysicsWorld();
    void Build();
    void Detach();
    void UpdateHook();
    void PreStep(float dt);
    int SubStepsFor(float dt);
    void SplitDamping(float dt, int n);
    void RestoreDamping();
    void PostStep();
    void Dispatch();
    static void Deliver(const ContactEvent& e, bool sideA);

    std::unique_ptr<b2World> m_world;
    b2Body* m_staticBody = nullptr;
    std::unique_ptr<ContactRecorder> m_recorder;
    std::unique_ptr<TriggerSweep> m_sweep;
    std::vector<b2Body*> m_movers;  // scratch: bodies that may move in a Box2D step
    std::array<uint32_t, 32> m_masks{};
    std::vector<Collider2D*> m_colliders;
    uint64_t m_watchedSeen = ~uint64_t{0};
    std::vector<Rigidbody2D*> m_bodies;
    Vector2 m_gravity{0.f, -9.81f};
    float m_gravityZ = 0.f;
    Runtime::HookId m_hook = 0;
    bool m_hooked = false;
    bool m_refilterAll = false;
    uint64_t m_layerChangesSeen = ~uint64_t{0};
    bool m_stepping = false;
    int m_lastSubSteps = 1;
    uint64_t m_stepCount = 0;
    bool m_warnedClipped = false;
};

}  // namespace engine
