#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/ContactRecorder.h"
#include "engine/physics/PhysicsUnits.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonDecomposition.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
using PhysicsUnits::FromBox2D;
using PhysicsUnits::ToBox2D;

// Points closer than this (world units) are merged: Box2D rejects chain links under its linear slop.
constexpr float kWeld = 2.f * PhysicsUnits::FromBox2D(b2_linearSlop);
constexpr float kSlop = PhysicsUnits::FromBox2D(b2_linearSlop);
// Colliders of more shapes than this keep a static body of their own: Box2D finds a fixture to
// destroy by walking its body's list, so an outline of hundreds of edges (the ground, a green) is
// cheaper to drop with a body of its own.
constexpr size_t kMostShared = 16;

// The first column (a, b) is the turned x axis and the second (c, d) the turned y axis: a quarter
// turn gives (0, 1) and (-1, 0).
Affine2D Rotation(float radians, Vector2 translation) {
    const float c = std::cos(radians), s = std::sin(radians);
    return Affine2D{c, s, -s, c, translation.x, translation.y};
}

// Ignores the translation. The tolerance grows with the largest entry of x but not below 1e-5: at
// scale 100 it is 0.001.
bool SameLinear(const Affine2D& x, const Affine2D& y) {
    const float scale = std::max({std::fabs(x.a), std::fabs(x.b), std::fabs(x.c), std::fabs(x.d), 1.f});
    const float eps = 1e-5f * scale;
    return std::fabs(x.a - y.a) < eps && std::fabs(x.b - y.b) < eps && std::fabs(x.c - y.c) < eps &&
           std::fabs(x.d - y.d) < eps;
}

// Keeps the layer usable as a bit index into a 32-bit mask; IsTouchingLayers shifts by it.
int ClampLayer(int layer) { return layer >= 0 && layer < 32 ? layer : 0; }

bool Owns(const Collider2D* c, const b2Fixture* f) { return ContactRecorder::ColliderOf(f) == c; }
}  // namespace

// ---- ShapeSink ----

Vector2 Collider2D::ShapeSink::Map(Vector2 local) const { return m_toBody.Apply(local + m_offset); }

// The column lengths are the scales along x and y. A Box2D circle cannot become an ellipse, so the
// larger one wins: radius 0.5 under scale (2, 3) gives 1.5.
float Collider2D::ShapeSink::MapRadius(float radius) const {
    const float sx = std::sqrt(m_toBody.a * m_toBody.a + m_toBody.b * m_toBody.b);
    const float sy = std::sqrt(m_toBody.c * m_toBody.c + m_toBody.d * m_toBody.d);
    return radius * std::max(sx, sy);
}

void Collider2D::ShapeSink::Add(const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1.f;
    def.friction = m_owner->m_friction;
    def.restitution = m_owner->m_bounciness;
    def.isSensor = m_trigger;
    // Contacts slower than this do not bounce: one world unit per second, whatever the scale.
    def.restitutionThreshold = ToBox2D(1.f);
    def.userData.pointer = reinterpret_cast<uintptr_t>(m_owner);
    m_owner->m_fixtures.push_back(m_body->CreateFixture(&def));
}

void Collider2D::ShapeSink::AddCircle(Vector2 center, float radius) {
    if (!center.IsFinite() || !(radius > 0.f) || !std::isfinite(radius)) return;
    b2CircleShape circle;
    circle.m_p = ToBox2D(center);
    const float r = ToBox2D(radius);
    circle.m_radius = std::max(r - PhysicsUnits::kCircleInset, 0.5f * r);
    Add(circle);
}

bool Collider2D::ShapeSink::AddPolygon(const std::vector<Vector2>& points) {
    const int n = static_cast<int>(points.size());
    if (n < 3 || n > b2_maxPolygonVertices) return false;
    // Box2D would silently swap a degenerate polygon for a unit box: refuse it here instead.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if ((points[i] - points[j]).SqrMagnitude() <= kSlop * kSlop) return false;
    if (PolygonDecomposition::SignedArea2(points) <= 1e-6f) return false;
    b2Vec2 v[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) v[i] = ToBox2D(points[static_cast<size_t>(i)]);
    b2PolygonShape polygon;
    polygon.Set(v, n);
    Add(polygon);
    return true;
}

// Two-sided edges, not a Box2D chain loop: a chain's edges are one-sided and hand a contact at a
// shared vertex to each other, and when a fast ball's time of impact lands within Box2D's tolerance
// of a vertex both edges can refuse it, so the ball finished the step behind the outline, inside a
// hollow loop that nothing pushes it out of. A two-sided edge keeps every contact it is given.
void Collider2D::ShapeSink::AddLoop(const std::vector<Vector2>& points) {
    const std::vector<Vector2> clean = PolygonDecomposition::Clean(points, kWeld);
    if (clean.size() < 3) return;
    for (size_t i = 0; i < clean.size(); ++i) AddEdge(clean[i], clean[(i + 1) % clean.size()]);
}

void Collider2D::ShapeSink::AddEdge(Vector2 a, Vector2 b) {
    if (!a.IsFinite() || !b.IsFinite() || (a - b).SqrMagnitude() <= kWeld * kWeld) return;
    b2EdgeShape edge;
    edge.SetTwoSided(ToBox2D(a), ToBox2D(b));
    Add(edge);
}

// ---- Collider2D ----

Collider2D::~Collider2D() { DestroyFixtures(false); }

void Collider2D::OnEnable() { CreateFixtures(); }
void Collider2D::OnDisable() { DestroyFixtures(); }
// DestroyFixtures returns at once without a body, so disabling, destroying and the destructor may
// follow one another.
void Collider2D::OnDestroy() { DestroyFixtures(); }

bool Collider2D::live() const { return isActiveAndEnabled(); }

Rigidbody2D* Collider2D::FindRigidbody() const { return gameObject()->GetComponentInParent<Rigidbody2D>(); }

void Collider2D::CreateFixtures() {
    PhysicsWorld& w = PhysicsWorld::Instance();
    if (m_body || w.stepping()) return;
    m_layer = ClampLayer(gameObject()->layer());
    const Affine2D world = transform()->localToWorldMatrix();
    ShapeSink sink;
    sink.m_owner = this;
    sink.m_offset = m_offset;
    sink.m_trigger = m_isTrigger;
    Rigidbody2D* rb = FindRigidbody();
    if (rb) rb->EnsureBody();
    if (rb && rb->m_body) {
        m_body = rb->m_body;
        m_rigidbody = rb;
        const b2Transform& xf = m_body->GetTransform();
        m_toBody = Rotation(xf.q.GetAngle(), FromBox2D(xf.p)).Inverse() * world;
        sink.m_dynamic = rb->bodyType() == Rigidbody2D::BodyType::Dynamic;
        // A collider below its body's object keeps its place on the body: watched so that moving
        // it there (placing, scaling) builds its shapes again.
        if (transform() != rb->transform()) {
            m_snapshot.Capture(transform(), rb->transform());
            for (const Transform* t = transform(); t && t != rb->transform(); t = t->parent()) t->Watch();
        }
    } else if (!m_moved && ShapeEstimate() <= kMostShared) {
        // Colliders without a body share the world's one static body, whose frame is the world's:
        // Box2D walks its bodies several times a step, and hundreds of static ones cost there.
        m_body = w.staticBody();
        m_onStaticBody = true;
        m_toBody = world;
        m_snapshot.Capture(transform());
        for (const Transform* t = transform(); t; t = t->parent()) t->Watch();
    } else {
        // A collider without a body that keeps moving, or with many shapes, gets a static body of
        // its own, which follows its transform (its contacts go on as it moves). The body takes the transform's
        // position and turn; scale and mirroring stay in the shapes.
        const float angle = std::atan2(world.b, world.a);
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToBox2D(Vector2{world.tx, world.ty});
        def.angle = angle;
        m_body = w.native()->CreateBody(&def);
        m_ownBody = true;
        m_toBody = Rotation(angle, {world.tx, world.ty}).Inverse() * world;
        m_snapshot.Capture(transform());
        for (const Transform* t = transform(); t; t = t->parent()) t->Watch();
    }
    sink.m_body = m_body;
    sink.m_toBody = m_toBody;
    BuildShapes(sink);
    w.Add(this);
    if (m_rigidbody) m_rigidbody->Attach(this);
}

void Collider2D::DestroyFixtures(bool updateHook) {
    if (!m_body) return;
    PhysicsWorld& w = PhysicsWorld::Instance();
    for (const b2Fixture* f : m_fixtures) w.ForgetTriggers(f);
    if (m_ownBody) {
        w.native()->DestroyBody(m_body);
    } else {
        // Box2D lists a body's fixtures newest first: the search for each is shortest this way.
        for (auto it = m_fixtures.rbegin(); it != m_fixtures.rend(); ++it) m_body->DestroyFixture(*it);
    }
    m_fixtures.clear();
    m_body = nullptr;
    m_ownBody = false;
    m_onStaticBody = false;
    m_snapshot.Clear();
    w.Remove(this, updateHook);
    if (Rigidbody2D* rb = m_rigidbody) {
        m_rigidbody = nullptr;
        rb->Detach(this);
    }
}

void Collider2D::Rebuild() {
    // An unbuilt collider needs nothing now: the next CreateFixtures reads the changed settings.
    if (!m_body) return;
    DestroyFixtures();
    if (live()) CreateFixtures();
}

bool Collider2D::SyncBeforeStep(bool layersChanged) {
    if (layersChanged) {
        const int layer = ClampLayer(gameObject()->layer());
        if (layer != m_layer) {
            m_layer = layer;
            for (b2Fixture* f : m_fixtures) f->Refilter();
        }
    }
    if (m_onStaticBody) {
        if (m_snapshot.Matches(transform())) return false;
        // Moved now and then (placed after it was made, a cup put elsewhere for the next round):
        // built again where it now is, still shared. Moving step after step, it takes a body of its
        // own that follows it, so that its contacts go on.
        const uint64_t step = PhysicsWorld::Instance().stepCount();
        m_moved = m_lastMoveStep != ~uint64_t{0} && step == m_lastMoveStep + 1;
        m_lastMoveStep = step;
        return true;
    }
    if (!m_ownBody) return !m_snapshot.empty() && !m_snapshot.Matches(transform());
    return !m_snapshot.Matches(transform()) && !FollowTransform();
}

bool Collider2D::FollowTransform() {
    const Affine2D world = transform()->localToWorldMatrix();
    const float angle = std::atan2(world.b, world.a);
    // The linear part left once the body's turn is taken out: the turn's cosine and sine are
    // the first column's direction, so no trigonometry or general inverse is needed.
    const float length = std::hypot(world.a, world.b);
    const float c = length > 0.f ? world.a / length : 1.f, s = length > 0.f ? world.b / length : 0.f;
    const Affine2D residual{c * world.a + s * world.b,
                            -s * world.a + c * world.b,
                            c * world.c + s * world.d,
                            -s * world.c + c * world.d,
                            0.f,
                            0.f};
    if (!SameLinear(residual, m_toBody)) return false;
    m_body->SetTransform(ToBox2D(Vector2{world.tx, world.ty}), angle);
    m_snapshot.Capture(transform());
    return true;
}

void Collider2D::SetIsTrigger(bool trigger) {
    // An unchanged value must not reach Rebuild, which destroys the fixtures and their running
    // contacts with them.
    if (trigger == m_isTrigger) return;
    m_isTrigger = trigger;
    Rebuild();
}

void Collider2D::SetOffset(Vector2 offset) {
    if (!offset.IsFinite() || offset == m_offset) return;
    m_offset = offset;
    Rebuild();
}

void Collider2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
    m_material = std::move(material);
    const PhysicsMaterial2D defaults;
    // The values are copied, so fixtures built later use these copies; a null material restores
    // the defaults.
    m_friction = m_material ? m_material->friction : defaults.friction;
    m_bounciness = m_material ? m_material->bounciness : defaults.bounciness;
    ApplyMaterial();
}

void Collider2D::ApplyMaterial() {
    if (!m_body) return;
    for (b2Fixture* f : m_fixtures) {
        f->SetFriction(m_friction);
        f->SetRestitution(m_bounciness);
    }
    // Contacts mix their surfaces once, when they start: mix again those already running.
    for (b2ContactEdge* e = m_body->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        // The list covers the whole body, which other colliders may share, so contacts not
        // involving this one are skipped.
        if (Owns(this, c->GetFixtureA()) || Owns(this, c->GetFixtureB())) {
            c->ResetFriction();
            c->ResetRestitution();
        }
    }
}

Bounds2D Collider2D::bounds() const {
    const Vector3 p = transform()->position();
    Bounds2D out{{p.x, p.y}, {p.x, p.y}};
    bool first = true;
    for (const b2Fixture* f : m_fixtures) {
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            // The shape where its body is now; the broadphase keeps the box swept over the last step.
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), i);
            const float margin = PhysicsUnits::SurfaceMargin(f->GetShape());
            const b2Vec2 inset(margin, margin);
            const Bounds2D b{FromBox2D(box.lowerBound + inset), FromBox2D(box.upperBound - inset)};
            if (first)
                out = b;
            else
                out.Encapsulate(b);
            first = false;
        }
    }
    return out;
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    for (const b2Fixture* f : m_fixtures)
        if (f->TestPoint(ToBox2D(worldPoint))) return true;
    return false;
}

bool Collider2D::IsTouching(const Collider2D* other) const {
    if (!m_body || !other) return false;
    for (const b2ContactEdge* e = m_body->GetContactList(); e; e = e->next) {
        const b2Contact* c = e->contact;
        // Box2D lists a contact as soon as the bounding boxes overlap; the shapes may still be
        // apart.
        if (!c->IsTouching()) continue;
        // Either collider can be fixture A, so both orders are tested.
        if ((Owns(this, c->GetFixtureA()) && Owns(other, c->GetFixtureB())) ||
            (Owns(this, c->GetFixtureB()) && Owns(other, c->GetFixtureA())))
            return true;
    }
    return false;
}

bool Collider2D::IsTouchingLayers(int layerMask) const {
    if (!m_body) return false;
    for (const b2ContactEdge* e = m_body->GetContactList(); e; e = e->next) {
        const b2Contact* c = e->contact;
        if (!c->IsTouching()) continue;
        const b2Fixture* theirs = nullptr;
        if (Owns(this, c->GetFixtureA()))
            theirs = c->GetFixtureB();
        else if (Owns(this, c->GetFixtureB()))
            theirs = c->GetFixtureA();
        const Collider2D* other = theirs ? ContactRecorder::ColliderOf(theirs) : nullptr;
        // Bit n of the mask stands for layer n: mask 8 matches layer 3. The unsigned cast keeps
        // the sign bit from spreading in the shift. The layer is the one last stored in m_layer,
        // not read afresh from the object.
        if (other && ((static_cast<uint32_t>(layerMask) >> other->m_layer) & 1u)) return true;
    }
    return false;
}

}  // namespace engine
