/*
 * Answers ray casts and overlap queries on the physics world, and passes gravity and layer
 * settings on to PhysicsWorld. A query converts world units to Box2D's metres, gathers fixtures
 * from the broadphase, drops those that Accepts refuses, and tests the rest against their drawn
 * outlines. The overlap queries end with a slower pass over colliders made of edges, whose inside
 * the broadphase cannot report.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactRecorder.h"
#include "engine/physics/PhysicsUnits.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
using PhysicsUnits::FromBox2D;
using PhysicsUnits::ToBox2D;

// Decides whether a query may report the fixture; out is written on success alone. The layer is
// read from the GameObject and not from the collider's m_layer copy, so a changed layer counts at
// once instead of after the next step.
bool Accepts(const b2Fixture* fixture, int layerMask, Collider2D** out) {
    Collider2D* c = ContactRecorder::ColliderOf(fixture);
    if (!c || !c->gameObject()) return false;
    if (fixture->IsSensor() && !Physics2D::queriesHitTriggers) return false;
    const int layer = c->gameObject()->layer();
    // The range is tested first because shifting by 32 or more, or by a negative count, is
    // undefined. With mask 0x10, layer 4 gives bit 1 and passes, layer 5 gives 0 and is refused.
    if (layer < 0 || layer >= 32 || ((static_cast<uint32_t>(layerMask) >> layer) & 1u) == 0) return false;
    *out = c;
    return true;
}

// The closest hit on the drawn outlines: circles are cast at their full radius (Box2D holds them
// smaller by the inset), so the broadphase is walked here rather than through b2World::RayCast.
class ClosestRay {
public:
    ClosestRay(const b2BroadPhase& broadPhase, int mask) : m_broadPhase(broadPhase), m_mask(mask) {}
    // The broadphase calls this for proxies whose boxes the ray may cross and takes the returned
    // fraction as the new end of the ray. A hit thus shortens the ray, so a later hit can only be
    // nearer and may overwrite the stored one; returning maxFraction leaves the ray as it was.
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(m_broadPhase.GetUserData(proxyId));
        b2Fixture* fixture = proxy->fixture;
        Collider2D* c = nullptr;
        if (!Accepts(fixture, m_mask, &c)) return input.maxFraction;
        b2RayCastOutput out;
        bool hitShape = false;
        if (fixture->GetType() == b2Shape::e_circle) {
            // The radius is changed on a copy, so the shape that Box2D simulates keeps its inset.
            b2CircleShape drawn = *static_cast<const b2CircleShape*>(fixture->GetShape());
            drawn.m_radius = PhysicsUnits::DrawnRadius(fixture->GetShape());
            hitShape = drawn.RayCast(&out, input, fixture->GetBody()->GetTransform(), 0);
        } else {
            hitShape = fixture->RayCast(&out, input, proxy->childIndex);
        }
        if (!hitShape) return input.maxFraction;
        hit.collider = c;
        hit.point = FromBox2D(input.p1 + out.fraction * (input.p2 - input.p1));
        hit.normal = {out.normal.x, out.normal.y};
        hit.fraction = out.fraction;
        return out.fraction;
    }
    RaycastHit2D hit;

private:
    const b2BroadPhase& m_broadPhase;
    int m_mask;
};

// Collects the colliders whose fixtures' boxes overlap the query box, then tests each exactly.
class Candidates : public b2QueryCallback {
public:
    explicit Candidates(int mask) : m_mask(mask) {}
    bool ReportFixture(b2Fixture* fixture) override {
        Collider2D* c = nullptr;
        if (Accepts(fixture, m_mask, &c)) fixtures.push_back(fixture);
        // Returning true keeps the query going, so all fixtures in the box are gathered before the
        // exact tests.
        return true;
    }
    std::vector<b2Fixture*> fixtures;

private:
    int m_mask;
};

// Edge loops are hollow for Box2D and their edges' boxes miss their inside: ask the outline itself.
Collider2D* OutlineContaining(Vector2 point, int layerMask) {
    // Walks all registered colliders, so the cost grows with their number; the callers come here
    // only after their fixture tests found nothing.
    for (Collider2D* c : PhysicsWorld::Instance().colliders()) {
        const auto& fixtures = c->nativeFixtures();
        const bool loop = std::any_of(fixtures.begin(), fixtures.end(),
                                      [](const b2Fixture* f) { return f->GetType() == b2Shape::e_edge; });
        Collider2D* accepted = nullptr;
        // The loop flag is true only when there is at least one fixture, so front() is valid once
        // it has been tested.
        if (loop && Accepts(fixtures.front(), layerMask, &accepted) && c->OverlapPoint(point)) return c;
    }
    return nullptr;
}

// Whether the circle reaches the fixture's drawn outline (not its Box2D skin).
bool CircleTouches(b2Fixture* fixture, b2Vec2 centre, float radius) {
    const b2Shape* shape = fixture->GetShape();
    for (int i = 0; i < shape->GetChildCount(); ++i) {
        b2DistanceInput in;
        in.proxyA.Set(&centre, 1, radius);
        in.proxyB.Set(shape, i);
        // Set copies the shape's own radius, skin included, so the drawn radius has to be written
        // after it.
        in.proxyB.m_radius = PhysicsUnits::DrawnRadius(shape);
        in.transformA.SetIdentity();
        in.transformB = fixture->GetBody()->GetTransform();
        in.useRadii = true;
        b2SimplexCache cache;
        // A count of zero tells b2Distance to start without an earlier result; left unset, it
        // would read a garbage simplex.
        cache.count = 0;
        b2DistanceOutput out;
        b2Distance(&out, &cache, &in);
        // With radii, a distance of zero means the cores are within their radii: touching.
        if (out.distance <= 0.f) return true;
    }
    return false;
}
}  // namespace

Vector2 Physics2D::gravity() { return PhysicsWorld::Instance().gravity(); }

void Physics2D::SetGravity(Vector2 gravity) {
    PhysicsWorld& w = PhysicsWorld::Instance();
    // The world stores both parts together, so z is read back and passed on unchanged.
    w.SetGravity(gravity, w.gravityZ());
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsWorld::Instance().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    // LayersCollide answers true for layers outside 0..31, so such layers are reported as not
    // ignored.
    return !PhysicsWorld::Instance().LayersCollide(layerA, layerB);
}

int Physics2D::GetLayerCollisionMask(int layer) { return static_cast<int>(PhysicsWorld::Instance().LayerMask(layer)); }

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    const Vector2 dir = direction.Normalized();
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (!origin.IsFinite() || dir == Vector2{} || !(distance > 0.f)) return {};
    // Box2D needs a finite segment; "infinite" rays reach far beyond any world.
    const float length = std::isfinite(distance) ? distance : 1e6f;
    const b2BroadPhase& broadPhase = PhysicsWorld::Instance().native()->GetContactManager().m_broadPhase;
    ClosestRay callback(broadPhase, layerMask);
    b2RayCastInput input;
    input.p1 = ToBox2D(origin);
    input.p2 = ToBox2D(origin + dir * length);
    input.maxFraction = 1.f;
    broadPhase.RayCast(&callback, input);
    RaycastHit2D hit = callback.hit;
    if (hit.collider) {
        // The fraction runs from 0 to 1 along the cast segment: 0.25 of a ray 20 units long is a
        // distance of 5.
        hit.distance = hit.fraction * length;
        hit.rigidbody = hit.collider->attachedRigidbody();
        hit.transform = hit.collider->transform();
    }
    return hit;
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask) {
    // A radius of zero is accepted; a negative or NaN one gives null.
    if (!point.IsFinite() || !(radius >= 0.f)) return nullptr;
    Candidates query(layerMask);
    b2AABB box;
    box.lowerBound = ToBox2D(point - Vector2{radius, radius});
    box.upperBound = ToBox2D(point + Vector2{radius, radius});
    PhysicsWorld::Instance().native()->QueryAABB(&query, box);
    // Returns the first fixture that passes, in the order the broadphase gave them, which need not
    // be the nearest. The second test accepts a circle whose centre lies inside the collider even
    // where it reaches none of its outline.
    for (b2Fixture* f : query.fixtures)
        if (CircleTouches(f, ToBox2D(point), ToBox2D(radius)) || ContactRecorder::ColliderOf(f)->OverlapPoint(point))
            return ContactRecorder::ColliderOf(f);
    return OutlineContaining(point, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    if (!point.IsFinite()) return nullptr;
    Candidates query(layerMask);
    b2AABB box;
    box.lowerBound = ToBox2D(point);
    // A box of no size still overlaps the fixture boxes that hold the point, which is enough to
    // find the candidates.
    box.upperBound = box.lowerBound;
    PhysicsWorld::Instance().native()->QueryAABB(&query, box);
    for (b2Fixture* f : query.fixtures)
        if (ContactRecorder::ColliderOf(f)->OverlapPoint(point)) return ContactRecorder::ColliderOf(f);
    return OutlineContaining(point, layerMask);
}

}  // namespace engine
