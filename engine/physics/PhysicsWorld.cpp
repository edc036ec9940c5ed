/*
 * Owns the Box2D world and advances it by fixed steps for the registered colliders and bodies. A
 * step first brings transforms, layers and gravity into Box2D, then runs one or more sub-steps
 * with the trigger sweep around each, lets the bodies take their results, and last delivers the
 * recorded contacts to components. Callbacks thus run while Box2D is not stepping, and since they
 * may destroy objects, instance ids are checked before stored pointers are used again.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactRecorder.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsUnits.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TriggerSweep.h"

namespace engine {

PhysicsWorld& PhysicsWorld::Instance() {
    // Never destroyed: components torn down at exit may still reach it.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld() { Build(); }
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Build() {
    m_masks.fill(0xFFFFFFFFu);
    // Both rows are cleared because the contact filter reads just one of them, whichever fixture
    // comes first: layer 4 loses bit 8 and layer 8 loses bit 4.
    m_masks[Physics2D::waterLayer] &= ~(1u << Physics2D::submergedLayer);
    m_masks[Physics2D::submergedLayer] &= ~(1u << Physics2D::waterLayer);
    m_gravity = {0.f, -9.81f};
    m_gravityZ = 0.f;
    m_refilterAll = false;
    // The recorder keeps a pointer to the masks, so later changes of the matrix reach the filter
    // without a new recorder. The sweep needs the recorder to exist first, and is then handed back
    // to it.
    m_recorder = std::make_unique<ContactRecorder>(m_masks.data());
    m_sweep = std::make_unique<TriggerSweep>(*m_recorder);
    m_recorder->SetSweep(m_sweep.get());
    m_world = std::make_unique<b2World>(PhysicsUnits::ToBox2D(m_gravity));
    // Forces act through every sub-step of a step; Step clears them once at its end.
    m_world->SetAutoClearForces(false);
    m_world->SetContactListener(m_recorder.get());
    m_world->SetContactFilter(m_recorder.get());
}

void PhysicsWorld::Reset() {
    PhysicsWorld& w = Instance();
    // Must come before the world is freed, or colliders and bodies would keep pointers to fixtures
    // and bodies that are gone.
    w.Detach();
    w.m_world.reset();
    w.m_staticBody = nullptr;
    // No real stamp is expected to equal this value, so the next PreStep treats the transforms as
    // changed.
    w.m_watchedSeen = ~uint64_t{0};
    w.Build();
}

// Only drops the pointers and the registrations; the Box2D objects behind them are freed with the
// world that owns them.
void PhysicsWorld::Detach() {
    for (Collider2D* c : m_colliders) {
        c->m_fixtures.clear();
        c->m_body = nullptr;
        c->m_ownBody = false;
        c->m_onStaticBody = false;
        c->m_rigidbody = nullptr;
    }
    for (Rigidbody2D* b : m_bodies) {
        b->m_body = nullptr;
        b->m_colliders.clear();
    }
    m_colliders.clear();
    m_bodies.clear();
    UpdateHook();
}

void PhysicsWorld::UpdateHook() {
    const bool wanted = !m_colliders.empty() || !m_bodies.empty();
    // The m_hooked flag keeps the hook single: the first collider or body adds it, later ones find
    // it set, and it is removed once both lists are empty.
    if (wanted && !m_hooked) {
        m_hook = Runtime::Instance().AddHook(Phase::FixedStep, [] { Instance().Step(Time::fixedDeltaTime); });
        m_hooked = true;
    } else if (!wanted && m_hooked) {
        Runtime::Instance().RemoveHook(m_hook);
        m_hooked = false;
    }
}

void PhysicsWorld::Add(Collider2D* collider) {
    m_colliders.push_back(collider);
    UpdateHook();
}

void PhysicsWorld::Remove(Collider2D* collider, bool updateHook) {
    std::erase(m_colliders, collider);
    // With updateHook false the hook stays even if both lists are now empty, until UpdateHook next
    // runs.
    if (updateHook) UpdateHook();
}

void PhysicsWorld::Add(Rigidbody2D* body) {
    m_bodies.push_back(body);
    UpdateHook();
}

void PhysicsWorld::Remove(Rigidbody2D* body, bool updateHook) {
    std::erase(m_bodies, body);
    if (updateHook) UpdateHook();
}

void PhysicsWorld::SetGravity(Vector2 gravity, float z) {
    // One value that is not finite refuses the whole change, so x, y and z stay as they were.
    if (!gravity.IsFinite() || !std::isfinite(z)) return;
    m_gravity = gravity;
    m_gravityZ = z;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    // Layers out of range count as colliding with everything, which also keeps the shift below
    // within 32 bits.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return ((m_masks[static_cast<size_t>(a)] >> b) & 1u) != 0;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    auto set = [&](int x, int y) {
        uint32_t& m = m_masks[static_cast<size_t>(x)];
        m = ignore ? (m & ~(1u << y)) : (m | (1u << y));
    };
    set(a, b);
    set(b, a);
    // Pairs already known to Box2D were filtered by the old matrix; the flag has the next PreStep
    // put them through the filter again.
    m_refilterAll = true;
}

uint32_t PhysicsWorld::LayerMask(int layer) const {
    return layer >= 0 && layer < 32 ? m_masks[static_cast<size_t>(layer)] : 0xFFFFFFFFu;
}

void PhysicsWorld::Step(float dt) {
    // A zero, negative, NaN or infinite dt does nothing at all: no sync, no simulation and no
    // dispatch.
    if (!(dt > 0.f) || !std::isfinite(dt)) return;
    PreStep(dt);
    // Counted after PreStep, so it sees the velocities as BeforeStep left them.
    const int n = SubStepsFor(dt);
    m_lastSubSteps = n;
    ++m_stepCount;
    m_stepping = true;
    if (n > 1) SplitDamping(dt, n);
    for (int i = 0; i < n; ++i) {
        // Gathered anew for each sub-step, since the one before may have put bodies to sleep or
        // woken them.
        m_movers.clear();
        for (Rigidbody2D* rb : m_bodies) {
            b2Body* b = rb->m_body;
            if (b && b->GetType() != b2_staticBody && b->IsEnabled() && b->IsAwake()) m_movers.push_back(b);
        }
        m_sweep->Begin(m_movers);
        m_world->Step(dt / static_cast<float>(n), velocityIterations, positionIterations);
        m_recorder->EndStep();
        m_sweep->End();
    }
    m_world->ClearForces();
    if (n > 1) RestoreDamping();
    m_stepping = false;
    PostStep();
    Dispatch();
}

// Box2D damps by v / (1 + h * c) per step: over n sub-steps that compounds to more than one step's
// worth. Each sub-step takes the rate whose n-th power gives the step's own factor.
void PhysicsWorld::SplitDamping(float dt, int n) {
    const float h = dt / static_cast<float>(n);
    const auto split = [&](float c) {
        // With c = 1, dt = 0.02 and n = 2, the root of 1.02 is about 1.00995, and 0.00995 / 0.01
        // gives a rate of about 0.995. Two sub-steps then divide the speed by 1.00995 twice, which
        // is 1.02 in all. A rate of zero or less passes through unchanged.
        return c > 0.f ? (std::pow(1.f + dt * c, 1.f / static_cast<float>(n)) - 1.f) / h : c;
    };
    for (Rigidbody2D* rb : m_bodies) {
        if (!rb->m_body) continue;
        rb->m_body->SetLinearDamping(split(rb->m_drag));
        rb->m_body->SetAngularDamping(split(rb->m_angularDrag));
    }
}

void PhysicsWorld::RestoreDamping() {
    for (Rigidbody2D* rb : m_bodies) {
        if (!rb->m_body) continue;
        // The Rigidbody2D still holds the undivided rates, so they are copied back rather than
        // computed from the split ones.
        rb->m_body->SetLinearDamping(rb->m_drag);
        rb->m_body->SetAngularDamping(rb->m_angularDrag);
    }
}

b2Body* PhysicsWorld::staticBody() {
    // Made on first use and shared from then on. The world owns it, which is why Reset sets the
    // pointer to null after freeing the world.
    if (!m_staticBody) {
        b2BodyDef def;
        def.type = b2_staticBody;
        m_staticBody = m_world->CreateBody(&def);
    }
    return m_staticBody;
}

void PhysicsWorld::ForgetTriggers(const b2Fixture* fixture) { m_sweep->Forget(fixture); }
void PhysicsWorld::ForgetTriggers(const b2Body* body) { m_sweep->Forget(body); }

void PhysicsWorld::PreStep(float dt) {
    for (Rigidbody2D* b : m_bodies) b->BeforeStep(dt);
    // Layers are read again only after some object changed its layer.
    const bool layersChanged = GameObject::layerChanges() != m_layerChangesSeen;
    m_layerChangesSeen = GameObject::layerChanges();
    // Colliders are looked at only after a transform they watch changed: the chain of one without
    // a body, the links below its body of one on a body's child (the body's own moves are its own).
    const bool moved = Transform::watchedStamp() != m_watchedSeen;
    // Noted before the colliders are synced, so a watched change made during that work still
    // counts at the next step.
    m_watchedSeen = Transform::watchedStamp();
    std::vector<Collider2D*> rebuild;
    if (layersChanged || moved)
        for (Collider2D* c : m_colliders)
            if (c->SyncBeforeStep(layersChanged)) rebuild.push_back(c);
    // Done after the walk over m_colliders, so that a Rebuild which removes and adds its collider
    // cannot disturb the iteration.
    for (Collider2D* c : rebuild) c->Rebuild();
    if (m_refilterAll) {
        // Refilter marks the fixture's contacts to be checked by ShouldCollide again and touches
        // its proxies, so pairs that are now allowed to collide can be found too.
        for (Collider2D* c : m_colliders)
            for (b2Fixture* f : c->m_fixtures) f->Refilter();
        m_refilterAll = false;
    }
    // SetGravity only stores the value; it reaches Box2D here, so a change takes effect from the
    // next step.
    m_world->SetGravity(PhysicsUnits::ToBox2D(m_gravity));
}

int PhysicsWorld::SubStepsFor(float dt) {
    float fastest = 0.f;
    const Rigidbody2D* which = nullptr;
    for (const Rigidbody2D* rb : m_bodies) {
        const b2Body* b = rb->m_body;
        // Box2D clips kinematic bodies' travel as it clips dynamic ones'.
        if (!b || b->GetType() == b2_staticBody || !b->IsEnabled() || !b->IsAwake()) continue;
        const float speed = b->GetLinearVelocity().Length();
        if (speed > fastest) fastest = speed, which = rb;
    }
    // A tenth of headroom for what forces add during the step.
    const float travel = 1.1f * fastest * dt;
    if (travel <= b2_maxTranslation) return 1;
    // A body at 600 units/s moves at 150 m/s to Box2D. With dt = 0.02 the travel is 3.3 m, and 3.3
    // / 2 rounds up to 2 sub-steps; at 300 units/s it is 1.65 m and one step is enough.
    const int n = static_cast<int>(std::ceil(travel / b2_maxTranslation));
    if (n <= maxSubSteps) return n;
    // The warning is given once and Reset does not clear the flag. A body is surely set in which
    // here, since travel above the limit needs a speed above zero.
    if (!m_warnedClipped) {
        m_warnedClipped = true;
        Log::Warning(Log::Str("physics: '", which->gameObject()->name(), "' moves at ",
                              PhysicsUnits::FromBox2D(fastest), " units/s, faster than ", maxSubSteps,
                              " sub-steps let through; Box2D clips it"));
    }
    return maxSubSteps;
}

void PhysicsWorld::PostStep() {
    // The handlers run after the loop and are guarded by id, because one of them may destroy
    // bodies and so change m_bodies or leave a listed pointer dangling.
    std::vector<std::pair<Rigidbody2D*, uint64_t>> frozen;
    for (Rigidbody2D* b : m_bodies)
        if (b->AfterStep()) frozen.emplace_back(b, b->GetInstanceID());
    for (auto& [b, id] : frozen)
        if (Object::IsAlive(id)) b->onNonFinite.Invoke();
}

void PhysicsWorld::Dispatch() {
    if (!m_recorder->hasEvents()) return;
    // The list is taken out whole, so events recorded while handlers run go into a new list and
    // wait for the next dispatch.
    const std::vector<ContactEvent> events = m_recorder->TakeEvents();
    for (const ContactEvent& e : events) {
        if (!Object::IsAlive(e.idA) || !Object::IsAlive(e.idB)) continue;
        Deliver(e, true);
        // Checked again because the handlers on a's side may have destroyed either collider before
        // b's side is told.
        if (!Object::IsAlive(e.idA) || !Object::IsAlive(e.idB)) continue;
        Deliver(e, false);
    }
}

namespace {
Collision2D MakeCollision(const ContactEvent& e, Collider2D* self, Collider2D* other, bool sideA) {
    Collision2D c;
    c.collider = other;
    c.otherCollider = self;
    c.rigidbody = other->attachedRigidbody();
    c.otherRigidbody = self->attachedRigidbody();
    c.gameObject = other->gameObject();
    c.transform = other->transform();
    // The event holds a's velocity minus b's and a normal from a to b. For a ball a falling at (0,
    // -5) onto still ground b, the ball gets (0, -5) with normal (0, 1), and the ground gets (0,
    // 5) with normal (0, -1).
    c.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
    const Vector2 normal = sideA ? -e.normal : e.normal;  // from the other collider toward self
    c.contactCount = e.pointCount;
    for (int i = 0; i < e.pointCount; ++i) {
        const size_t k = static_cast<size_t>(i);
        ContactPoint2D& p = c.contacts[k];
        p.point = e.points[k];
        p.normal = normal;
        p.relativeVelocity = c.relativeVelocity;
        p.separation = e.separations[k];
        p.normalImpulse = e.normalImpulses[k];
        p.tangentImpulse = e.tangentImpulses[k];
        p.collider = other;
        p.otherCollider = self;
        p.rigidbody = c.rigidbody;
        p.otherRigidbody = c.otherRigidbody;
    }
    return c;
}

void Notify(Component* c, const ContactEvent& e, const Collision2D& collision, Collider2D* other) {
    switch (e.kind) {
        case ContactEvent::Kind::CollisionEnter:
            c->OnCollisionEnter2D(collision);
            break;
        case ContactEvent::Kind::CollisionExit:
            c->OnCollisionExit2D(collision);
            break;
        case ContactEvent::Kind::TriggerEnter:
            c->OnTriggerEnter2D(other);
            break;
        case ContactEvent::Kind::TriggerExit:
            c->OnTriggerExit2D(other);
            break;
    }
}
}  // namespace

void PhysicsWorld::Deliver(const ContactEvent& e, bool sideA) {
    Collider2D* self = sideA ? e.a : e.b;
    Collider2D* other = sideA ? e.b : e.a;
    const Collision2D collision = MakeCollision(e, self, other, sideA);
    // An exit goes through MakeCollision as well; its contactCount is 0, so the contacts array
    // then holds nothing but defaults.
    const bool trigger = e.kind == ContactEvent::Kind::TriggerEnter || e.kind == ContactEvent::Kind::TriggerExit;
    // Stored before the components are notified, so the body already holds its position at the
    // crossing when they run.
    if (Rigidbody2D* rb = self->attachedRigidbody(); rb && trigger)
        rb->m_triggerCrossing = sideA ? e.positionA : e.positionB;
    // The collider's object hears it, and the body's object when the collider sits on a child.
    GameObject* receivers[2] = {self->gameObject(), nullptr};
    if (Rigidbody2D* rb = self->attachedRigidbody(); rb && rb->gameObject() != receivers[0])
        receivers[1] = rb->gameObject();
    for (GameObject* go : receivers) {
        if (!go) continue;
        // Listed with their ids before the first call, since a handler may add or destroy
        // components on the object being walked.
        std::vector<std::pair<Component*, uint64_t>> targets;
        for (Component* c : go->GetComponents<Component>()) targets.emplace_back(c, c->GetInstanceID());
        for (auto& [c, id] : targets) {
            // The collision holds raw pointers to both colliders, so the delivery ends as soon as
            // either is gone, even with receivers still waiting.
            if (!Object::IsAlive(e.idA) || !Object::IsAlive(e.idB)) return;
            if (Object::IsAlive(id)) Notify(c, e, collision, other);
        }
    }
}

}  // namespace engine
