/*
 * Turns touching between fixtures into one enter and one exit event per pair of colliders, kept in
 * a list until TakeEvents hands it over. Solid contacts arrive through the Box2D callbacks and
 * sensor overlaps through TriggerBegin and TriggerEnd. Both count in the same map, so an event is
 * made just when a pair's count leaves zero or returns to it. PostSolve then adds impulses to the
 * enter events of the current Box2D step.
 */
#include "engine/physics/ContactRecorder.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsUnits.h"
#include "engine/physics/TriggerSweep.h"

namespace engine {

namespace {
using PhysicsUnits::FromBox2D;
// Normals are directions: they cross unscaled.
Vector2 Direction(const b2Vec2& v) { return {v.x, v.y}; }
}  // namespace

// Ordering by address makes (a, b) and (b, a) the same key, so an end reported with the fixtures
// swapped still finds the count its begin made.
ContactRecorder::Pair ContactRecorder::KeyOf(const Collider2D* a, const Collider2D* b) {
    return a < b ? Pair{a, b} : Pair{b, a};
}

ContactEvent ContactRecorder::MakeEvent(b2Contact* contact, bool begin) const {
    const b2Fixture* fa = contact->GetFixtureA();
    const b2Fixture* fb = contact->GetFixtureB();
    const bool sensor = fa->IsSensor() || fb->IsSensor();
    ContactEvent e;
    if (sensor)
        e.kind = begin ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::TriggerExit;
    else
        e.kind = begin ? ContactEvent::Kind::CollisionEnter : ContactEvent::Kind::CollisionExit;
    // Both fixtures must have a collider, which the callers check first: the ids are read through
    // these pointers without a test.
    e.a = ColliderOf(fa);
    e.b = ColliderOf(fb);
    e.idA = e.a->GetInstanceID();
    e.idB = e.b->GetInstanceID();
    // Velocities are still the pre-impact ones: Box2D begins contacts before solving them.
    e.relativeVelocity = FromBox2D(fa->GetBody()->GetLinearVelocity() - fb->GetBody()->GetLinearVelocity());
    // Just a solid enter carries points; an exit keeps pointCount at 0, and so does a sensor
    // event.
    if (begin && !sensor) {
        b2WorldManifold world;
        contact->GetWorldManifold(&world);
        e.pointCount = contact->GetManifold()->pointCount;
        e.normal = Direction(world.normal);
        for (int i = 0; i < e.pointCount; ++i) {
            e.points[static_cast<size_t>(i)] =
                PhysicsUnits::DrawnPoint(world.points[i], world.normal, fa->GetShape(), fb->GetShape());
            e.separations[static_cast<size_t>(i)] =
                PhysicsUnits::DrawnSeparation(world.separations[i], fa->GetShape(), fb->GetShape());
        }
    }
    return e;
}

void ContactRecorder::BeginContact(b2Contact* contact) {
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) return;
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    // With two fixtures of a on b, the first finds 0 and records the enter, the second finds 1 and
    // returns; the count is then 2.
    if (m_touching[KeyOf(a, b)]++ > 0) return;
    m_events.push_back(MakeEvent(contact, true));
    // An index is kept rather than a pointer, because m_events may reallocate as later contacts
    // are added.
    if (m_events.back().kind == ContactEvent::Kind::CollisionEnter) m_fresh.emplace_back(contact, m_events.size() - 1);
}

void ContactRecorder::EndContact(b2Contact* contact) {
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) return;
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    auto it = m_touching.find(KeyOf(a, b));
    // A pair with no count, as after Clear, is ignored. Otherwise the last fixture pair to part
    // takes the count from 1 to 0 and records the exit.
    if (it == m_touching.end() || --it->second > 0) return;
    m_touching.erase(it);
    m_events.push_back(MakeEvent(contact, false));
}

void ContactRecorder::PreSolve(b2Contact* contact, const b2Manifold*) {
    if (!m_sweep) return;
    m_sweep->OnPose(contact->GetFixtureA()->GetBody());
    m_sweep->OnPose(contact->GetFixtureB()->GetBody());
}

void ContactRecorder::Trigger(const b2Fixture* fa, const b2Fixture* fb, Vector2 positionA, Vector2 positionB,
                              bool begin) {
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return;
    if (begin) {
        if (m_touching[KeyOf(a, b)]++ > 0) return;
    } else {
        // Same counting as for solid contacts, so a trigger made of several fixtures is left once,
        // when the last overlap ends.
        auto it = m_touching.find(KeyOf(a, b));
        if (it == m_touching.end() || --it->second > 0) return;
        m_touching.erase(it);
    }
    ContactEvent e;
    e.kind = begin ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::TriggerExit;
    e.a = a;
    e.b = b;
    e.idA = a->GetInstanceID();
    e.idB = b->GetInstanceID();
    e.relativeVelocity = FromBox2D(fa->GetBody()->GetLinearVelocity() - fb->GetBody()->GetLinearVelocity());
    e.positionA = positionA;
    e.positionB = positionB;
    m_events.push_back(e);
}

void ContactRecorder::TriggerBegin(const b2Fixture* a, const b2Fixture* b, Vector2 positionA, Vector2 positionB) {
    Trigger(a, b, positionA, positionB, true);
}

void ContactRecorder::TriggerEnd(const b2Fixture* a, const b2Fixture* b, Vector2 positionA, Vector2 positionB) {
    Trigger(a, b, positionA, positionB, false);
}

void ContactRecorder::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    for (const auto& [c, index] : m_fresh) {
        if (c != contact) continue;
        ContactEvent& e = m_events[index];
        for (int i = 0; i < std::min(impulse->count, 2); ++i) {
            const size_t k = static_cast<size_t>(i);
            // Box2D can solve one contact more than once in a step, in the normal pass and again
            // at a time of impact. The normal impulse keeps the largest value, the tangent impulse
            // the latest.
            e.normalImpulses[k] = std::max(e.normalImpulses[k], FromBox2D(impulse->normalImpulses[i]));
            e.tangentImpulses[k] = FromBox2D(impulse->tangentImpulses[i]);
        }
    }
}

bool ContactRecorder::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    const Collider2D* a = ColliderOf(fixtureA);
    const Collider2D* b = ColliderOf(fixtureB);
    if (!a || !b) return b2ContactFilter::ShouldCollide(fixtureA, fixtureB);
    return ((m_masks[a->m_layer] >> b->m_layer) & 1u) != 0;
}

std::vector<ContactEvent> ContactRecorder::TakeEvents() {
    std::vector<ContactEvent> out;
    out.swap(m_events);
    // The indices in m_fresh refer to the list just handed over, so they must go with it. The
    // touching counts stay, or pairs still in contact would enter a second time.
    m_fresh.clear();
    return out;
}

void ContactRecorder::Clear() {
    m_events.clear();
    m_fresh.clear();
    m_touching.clear();
}

}  // namespace engine
