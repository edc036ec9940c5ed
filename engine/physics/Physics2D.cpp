#include "engine/physics/Physics2D.h"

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

bool Accepts(const b2Fixture* fixture, int layerMask, Collider2D** out) {
    Collider2D* c = ContactRecorder::ColliderOf(fixture);
    if (!c || !c->gameObject()) return false;
    if (fixture->IsSensor() && !Physics2D::queriesHitTriggers) return false;
    const int layer = c->gameObject()->layer();
    if (layer < 0 || layer >= 32 || ((static_cast<uint32_t>(layerMask) >> layer) & 1u) == 0) return false;
    *out = c;
    return true;
}

class ClosestRay : public b2RayCastCallback {
public:
    explicit ClosestRay(int mask) : m_mask(mask) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = nullptr;
        if (!Accepts(fixture, m_mask, &c)) return -1.f;
        hit.collider = c;
        hit.point = FromBox2D(point);
        hit.normal = {normal.x, normal.y};
        hit.fraction = fraction;
        return fraction;
    }
    RaycastHit2D hit;

private:
    int m_mask;
};

// Collects the colliders whose fixtures' boxes overlap the query box, then tests each exactly.
class Candidates : public b2QueryCallback {
public:
    explicit Candidates(int mask) : m_mask(mask) {}
    bool ReportFixture(b2Fixture* fixture) override {
        Collider2D* c = nullptr;
        if (Accepts(fixture, m_mask, &c)) fixtures.push_back(fixture);
        return true;
    }
    std::vector<b2Fixture*> fixtures;

private:
    int m_mask;
};

// Edge loops are hollow for Box2D and their edges' boxes miss their inside: ask the outline itself.
Collider2D* OutlineContaining(Vector2 point, int layerMask) {
    for (Collider2D* c : PhysicsWorld::Instance().colliders()) {
        const auto& fixtures = c->nativeFixtures();
        const bool loop = std::any_of(fixtures.begin(), fixtures.end(),
                                      [](const b2Fixture* f) { return f->GetType() == b2Shape::e_edge; });
        Collider2D* accepted = nullptr;
        if (loop && Accepts(fixtures.front(), layerMask, &accepted) && c->OverlapPoint(point)) return c;
    }
    return nullptr;
}

bool CircleTouches(b2Fixture* fixture, const b2CircleShape& circle) {
    const b2Transform identity(b2Vec2(0.f, 0.f), b2Rot(0.f));
    const b2Shape* shape = fixture->GetShape();
    for (int i = 0; i < shape->GetChildCount(); ++i)
        if (b2TestOverlap(&circle, 0, shape, i, identity, fixture->GetBody()->GetTransform())) return true;
    return false;
}
}  // namespace

Vector2 Physics2D::gravity() { return PhysicsWorld::Instance().gravity(); }

void Physics2D::SetGravity(Vector2 gravity) {
    PhysicsWorld& w = PhysicsWorld::Instance();
    w.SetGravity(gravity, w.gravityZ());
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsWorld::Instance().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    return !PhysicsWorld::Instance().LayersCollide(layerA, layerB);
}

int Physics2D::GetLayerCollisionMask(int layer) { return static_cast<int>(PhysicsWorld::Instance().LayerMask(layer)); }

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    const Vector2 dir = direction.Normalized();
    if (!origin.IsFinite() || dir == Vector2{} || !(distance > 0.f)) return {};
    // Box2D needs a finite segment; "infinite" rays reach far beyond any world.
    const float length = std::isfinite(distance) ? distance : 1e6f;
    ClosestRay callback(layerMask);
    const Vector2 end = origin + dir * length;
    PhysicsWorld::Instance().native()->RayCast(&callback, ToBox2D(origin), ToBox2D(end));
    RaycastHit2D hit = callback.hit;
    if (hit.collider) {
        hit.distance = hit.fraction * length;
        hit.rigidbody = hit.collider->attachedRigidbody();
        hit.transform = hit.collider->transform();
    }
    return hit;
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask) {
    if (!point.IsFinite() || !(radius >= 0.f)) return nullptr;
    Candidates query(layerMask);
    b2AABB box;
    box.lowerBound = ToBox2D(point - Vector2{radius, radius});
    box.upperBound = ToBox2D(point + Vector2{radius, radius});
    PhysicsWorld::Instance().native()->QueryAABB(&query, box);
    b2CircleShape circle;
    circle.m_p = ToBox2D(point);
    circle.m_radius = ToBox2D(radius);
    for (b2Fixture* f : query.fixtures)
        if (CircleTouches(f, circle) || ContactRecorder::ColliderOf(f)->OverlapPoint(point))
            return ContactRecorder::ColliderOf(f);
    return OutlineContaining(point, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    if (!point.IsFinite()) return nullptr;
    Candidates query(layerMask);
    b2AABB box;
    box.lowerBound = ToBox2D(point);
    box.upperBound = box.lowerBound;
    PhysicsWorld::Instance().native()->QueryAABB(&query, box);
    for (b2Fixture* f : query.fixtures)
        if (ContactRecorder::ColliderOf(f)->OverlapPoint(point)) return ContactRecorder::ColliderOf(f);
    return OutlineContaining(point, layerMask);
}

}  // namespace engine
