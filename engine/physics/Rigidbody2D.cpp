/*
 * Ties an object's Transform to a Box2D body. Setters keep their value in a member and pass it on
 * when a body exists, so EnsureBody can build the body from those members later. Around a step,
 * BeforeStep carries hand-made transform changes and pending moves into Box2D, and AfterStep
 * brings the resulting pose back. m_snapshot holds the transform as last synced, which is how a
 * hand move is told from the body's own write; m_goodPosition and m_goodAngle hold the pose Freeze
 * returns to when a non-finite value turns up.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactRecorder.h"
#include "engine/physics/PhysicsUnits.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Positions, velocities, forces and impulses cross into Box2D's metres and back.
b2Vec2 B(Vector2 v) { return PhysicsUnits::ToBox2D(v); }
Vector2 V(const b2Vec2& v) { return PhysicsUnits::FromBox2D(v); }

b2BodyType ToBox2D(Rigidbody2D::BodyType type) {
    switch (type) {
        case Rigidbody2D::BodyType::Kinematic:
            return b2_kinematicBody;
        case Rigidbody2D::BodyType::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

bool Finite(float v) { return std::isfinite(v); }

// The touching contact's fixture that does not belong to `body`.
const b2Fixture* OtherFixture(const b2Contact* c, const b2Body* body) {
    return c->GetFixtureA()->GetBody() == body ? c->GetFixtureB() : c->GetFixtureA();
}
}  // namespace

// Has work only if OnDestroy has not already run DestroyBody, which leaves m_body null. The loop
// walks a copy, so a collider that detaches itself cannot disturb it.
Rigidbody2D::~Rigidbody2D() {
    if (!m_body) return;
    // Teardown: the colliders go with the object, so they are only cut loose.
    for (Collider2D* c : std::vector<Collider2D*>(m_colliders)) c->DestroyFixtures(false);
    PhysicsWorld& w = PhysicsWorld::Instance();
    w.native()->DestroyBody(m_body);
    m_body = nullptr;
    w.Remove(this, false);
}

// Box2D cannot create bodies while its world is locked in a step, so m_body may still be null
// after this call and callers have to check it.
void Rigidbody2D::EnsureBody() {
    PhysicsWorld& w = PhysicsWorld::Instance();
    if (m_body || w.stepping()) return;
    const Transform* t = transform();
    const Vector3 p = t->position();
    b2BodyDef def;
    def.type = ToBox2D(m_bodyType);
    def.position = B({p.x, p.y});
    def.angle = t->rotation() * Mathf::Deg2Rad;
    def.linearVelocity = B(m_velocity);
    def.angularVelocity = m_angularVelocity * Mathf::Deg2Rad;
    def.linearDamping = m_drag;
    def.angularDamping = m_angularDrag;
    def.gravityScale = m_gravityScale;
    def.fixedRotation = freezeRotation();
    def.bullet = m_detection == CollisionDetectionMode::Continuous;
    // Starts disabled; ApplyEnabled at the end decides, once pose, mass and registration are in
    // place.
    def.enabled = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_body = w.native()->CreateBody(&def);
    // The starting pose is the first one to fall back on, and the snapshot below keeps the first
    // BeforeStep from seeing a hand move.
    m_goodPosition = {p.x, p.y};
    m_goodAngle = def.angle;
    m_snapshot.Capture(t);
    w.Add(this);
    RefreshMass();
    ApplyEnabled();
}

void Rigidbody2D::DestroyBody() {
    if (!m_body) return;
    std::vector<Collider2D*> attached;
    // Emptying the member first keeps this list intact if a collider detaches while losing its
    // fixtures, and leaves the names for the second loop.
    attached.swap(m_colliders);
    for (Collider2D* c : attached) c->DestroyFixtures();
    PhysicsWorld& w = PhysicsWorld::Instance();
    w.native()->DestroyBody(m_body);
    m_body = nullptr;
    w.Remove(this);
    // Colliders that stay find a new home: a parent body or their own static one.
    for (Collider2D* c : attached)
        if (c->live()) c->CreateFixtures();
}

// The body takes part only when it is simulated, the component is enabled and the object is active
// in its hierarchy. The setter, OnEnable and OnDisable meet here, so repeated calls change
// nothing.
void Rigidbody2D::ApplyEnabled() {
    if (!m_body) return;
    const bool on = m_simulated && enabled() && gameObject()->activeInHierarchy();
    if (m_body->IsEnabled() == on) return;
    // Overlaps have to end here, because a disabled body no longer moves or collides in the steps
    // that follow.
    if (!on) PhysicsWorld::Instance().ForgetTriggers(m_body);
    m_body->SetEnabled(on);
}

void Rigidbody2D::OnEnable() {
    EnsureBody();
    ApplyEnabled();
    // BeforeStep skips disabled bodies, so a transform moved in the meantime is still pending. A
    // dt of 0 runs just the teleport part and leaves move targets alone.
    if (m_body && !m_snapshot.Matches(transform())) BeforeStep(0.f);
    AdoptChildColliders();
}

void Rigidbody2D::OnDisable() { ApplyEnabled(); }

void Rigidbody2D::OnDestroy() { DestroyBody(); }

void Rigidbody2D::AdoptChildColliders() {
    std::vector<Collider2D*> colliders;
    gameObject()->GetComponentsInChildren(colliders);
    // Picks child colliders that already have a body but hang on another one, and whose search for
    // a rigidbody now ends here. Rebuilding moves them over.
    for (Collider2D* c : colliders)
        if (c->m_body && c->m_rigidbody != this && c->FindRigidbody() == this) c->Rebuild();
}

void Rigidbody2D::Attach(Collider2D* collider) {
    m_colliders.push_back(collider);
    RefreshMass();
}

// A collider that is not in the list is no error; the mass is simply worked out again.
void Rigidbody2D::Detach(Collider2D* collider) {
    std::erase(m_colliders, collider);
    RefreshMass();
}

// Box2D recomputes mass from densities when fixtures, type or fixed rotation change, so this has
// to run after each such change to put m_mass back.
void Rigidbody2D::RefreshMass() {
    if (!m_body || m_body->GetType() != b2_dynamicBody) return;
    // The drawn shapes give the centre and the shape of the inertia (circles at their full radius,
    // not the inset one Box2D holds); the mass is the one set here.
    float mass = 0.f, inertia = 0.f;
    b2Vec2 center(0.f, 0.f);
    for (const b2Fixture* f = m_body->GetFixtureList(); f; f = f->GetNext()) {
        // Shapes without density add neither mass nor inertia.
        if (f->GetDensity() == 0.f) continue;
        b2MassData piece;
        if (f->GetType() == b2Shape::e_circle) {
            b2CircleShape drawn = *static_cast<const b2CircleShape*>(f->GetShape());
            drawn.m_radius = PhysicsUnits::DrawnRadius(f->GetShape());
            drawn.ComputeMass(&piece, f->GetDensity());
        } else {
            f->GetShape()->ComputeMass(&piece, f->GetDensity());
        }
        mass += piece.mass;
        // A sum weighted by mass, divided by the total further down to give the centre.
        center += piece.mass * piece.center;
        // Box2D gives each inertia about the body's origin, so they add up directly, and
        // SetMassData expects the same reference point.
        inertia += piece.I;
    }
    b2MassData data;
    data.mass = m_mass;
    data.center = mass > 0.f ? (1.f / mass) * center : b2Vec2(0.f, 0.f);
    // Inertia scales with mass: shapes weighing 4 with inertia 2 on a body of mass 1 give 2 * (1 /
    // 4) = 0.5. Without any massive shape it is 0, and torques do not turn the body.
    data.I = mass > 0.f ? inertia * (m_mass / mass) : 0.f;
    m_body->SetMassData(&data);
}

Vector2 Rigidbody2D::position() const {
    if (m_body) return V(m_body->GetPosition());
    const Vector3 p = transform()->position();
    return {p.x, p.y};
}

// Moves transform and body together and keeps z. The new pose becomes the good one, and the
// snapshot is taken last, so BeforeStep does not treat this as a hand move.
void Rigidbody2D::SetPosition(Vector2 position) {
    if (!Guard(position.IsFinite(), "position")) return;
    Transform* t = transform();
    const Vector3 current = t->position();
    t->SetPosition({position.x, position.y, current.z});
    if (!m_body) return;
    m_body->SetTransform(B(position), m_body->GetAngle());
    m_body->SetAwake(true);
    m_goodPosition = position;
    m_snapshot.Capture(t);
}

// The body's angle is not wrapped, so after several turns it can exceed 360 degrees.
float Rigidbody2D::rotation() const { return m_body ? m_body->GetAngle() * Mathf::Rad2Deg : transform()->rotation(); }

void Rigidbody2D::SetRotation(float degrees) {
    if (!Guard(Finite(degrees), "rotation")) return;
    Transform* t = transform();
    t->SetRotation(degrees);
    if (!m_body) return;
    m_body->SetTransform(m_body->GetPosition(), degrees * Mathf::Deg2Rad);
    m_body->SetAwake(true);
    m_goodAngle = degrees * Mathf::Deg2Rad;
    m_snapshot.Capture(t);
}

Vector2 Rigidbody2D::velocity() const { return m_body ? V(m_body->GetLinearVelocity()) : m_velocity; }

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    if (!Guard(velocity.IsFinite(), "velocity")) return;
    // Remembered as the start velocity for a body created later; once a body exists, velocity()
    // reads the live value from it.
    m_velocity = velocity;
    if (m_body) m_body->SetLinearVelocity(B(velocity));
}

float Rigidbody2D::angularVelocity() const {
    return m_body ? m_body->GetAngularVelocity() * Mathf::Rad2Deg : m_angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!Guard(Finite(degreesPerSecond), "angular velocity")) return;
    m_angularVelocity = degreesPerSecond;
    if (m_body) m_body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::SetDrag(float drag) {
    // Written as a negated comparison so that NaN fails too. Bad settings are ignored here without
    // freezing the body.
    if (!(drag >= 0.f) || !Finite(drag)) return;
    m_drag = drag;
    if (m_body) m_body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    if (!(drag >= 0.f) || !Finite(drag)) return;
    m_angularDrag = drag;
    if (m_body) m_body->SetAngularDamping(drag);
}

void Rigidbody2D::SetMass(float mass) {
    // Zero is refused as well as negative, NaN and infinite values.
    if (!(mass > 0.f) || !Finite(mass)) return;
    m_mass = mass;
    RefreshMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!Finite(scale)) return;
    m_gravityScale = scale;
    if (m_body) m_body->SetGravityScale(scale);
}

void Rigidbody2D::SetBodyType(BodyType type) {
    if (type == m_bodyType) return;
    const bool wasDynamic = m_bodyType == BodyType::Dynamic;
    m_bodyType = type;
    if (!m_body) return;
    m_body->SetType(ToBox2D(type));
    // Solid outlines are edge loops on non-dynamic bodies and convex pieces on dynamic ones.
    if (wasDynamic != (type == BodyType::Dynamic))
        for (Collider2D* c : std::vector<Collider2D*>(m_colliders)) c->Rebuild();
    // SetType resets the mass from the densities. A switch between kinematic and static rebuilds
    // no collider, as both use edge loops.
    RefreshMass();
}

void Rigidbody2D::SetSimulated(bool simulated) {
    m_simulated = simulated;
    ApplyEnabled();
}

void Rigidbody2D::SetConstraints(Constraints constraints) {
    m_constraints = constraints;
    if (!m_body) return;
    m_body->SetFixedRotation(freezeRotation());
    // SetFixedRotation also resets the mass data, so the chosen mass has to be applied again.
    RefreshMass();
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    m_detection = mode;
    if (m_body) m_body->SetBullet(mode == CollisionDetectionMode::Continuous);
}

float Rigidbody2D::inertia() const {
    if (!m_body) return 0.f;
    // Mass is the same on both sides and inertia goes with length squared: at 2 units per metre, 3
    // becomes 12. Box2D reports it about the body's origin, not the centre of mass.
    return m_body->GetInertia() * PhysicsUnits::unitsPerMeter * PhysicsUnits::unitsPerMeter;
}

Vector2 Rigidbody2D::worldCenterOfMass() const { return m_body ? V(m_body->GetWorldCenter()) : position(); }

void Rigidbody2D::AddForce(Vector2 force, ForceMode mode) {
    // The guard comes first, so a non-finite force freezes and reports even without a body; a
    // finite one is then dropped.
    if (!Guard(force.IsFinite(), "force") || !m_body) return;
    if (mode == ForceMode::Impulse)
        m_body->ApplyLinearImpulseToCenter(B(force), true);
    else
        m_body->ApplyForceToCenter(B(force), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode mode) {
    if (!Guard(Finite(torque), "torque") || !m_body) return;
    if (mode == ForceMode::Impulse)
        m_body->ApplyAngularImpulse(PhysicsUnits::TorqueToBox2D(torque), true);
    else
        m_body->ApplyTorque(PhysicsUnits::TorqueToBox2D(torque), true);
}

// Only records the target, and a later call before the step replaces it. BeforeStep turns it into
// a velocity, and AfterStep clears it.
void Rigidbody2D::MovePosition(Vector2 position) {
    if (!Guard(position.IsFinite(), "position")) return;
    m_movePosition = position;
    m_hasMovePosition = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!Guard(Finite(degrees), "rotation")) return;
    m_moveRotation = degrees;
    m_hasMoveRotation = true;
}

void Rigidbody2D::Sleep() {
    if (m_body) m_body->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (m_body) m_body->SetAwake(true);
}

bool Rigidbody2D::IsSleeping() const { return m_body && !m_body->IsAwake(); }

// Writes one entry per manifold point, so a contact can fill two, and stops at capacity. The
// return value is the number written, not the number of contacts present.
int Rigidbody2D::GetContacts(ContactPoint2D* buffer, int capacity) const {
    if (!m_body || !buffer) return 0;
    int n = 0;
    for (const b2ContactEdge* edge = m_body->GetContactList(); edge && n < capacity; edge = edge->next) {
        b2Contact* c = edge->contact;
        // Box2D lists pairs whose bounding boxes overlap, so the ones that do not touch are
        // dropped here, along with disabled and sensor contacts.
        if (!c->IsTouching() || !c->IsEnabled() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor())
            continue;
        const bool selfIsA = c->GetFixtureA()->GetBody() == m_body;
        Collider2D* self = ContactRecorder::ColliderOf(selfIsA ? c->GetFixtureA() : c->GetFixtureB());
        Collider2D* other = ContactRecorder::ColliderOf(OtherFixture(c, m_body));
        if (!self || !other) continue;
        b2WorldManifold world;
        c->GetWorldManifold(&world);
        const b2Manifold* manifold = c->GetManifold();
        // Box2D's normal runs from fixture A to B. Flipping it when this body is A makes it point
        // from the other collider towards this body in both cases.
        const Vector2 normal =
            selfIsA ? -Vector2{world.normal.x, world.normal.y} : Vector2{world.normal.x, world.normal.y};
        // This body minus the other, taken at the centres of mass, so spin is not included.
        const Vector2 relative = V(m_body->GetLinearVelocity() - edge->other->GetLinearVelocity());
        for (int i = 0; i < manifold->pointCount && n < capacity; ++i) {
            ContactPoint2D& p = buffer[n++];
            p = ContactPoint2D{};
            const b2Shape* a = c->GetFixtureA()->GetShape();
            const b2Shape* b = c->GetFixtureB()->GetShape();
            p.point = PhysicsUnits::DrawnPoint(world.points[i], world.normal, a, b);
            p.normal = normal;
            p.relativeVelocity = relative;
            p.separation = PhysicsUnits::DrawnSeparation(world.separations[i], a, b);
            // An impulse is mass times velocity, so it converts with the plain length factor.
            p.normalImpulse = PhysicsUnits::FromBox2D(manifold->points[i].normalImpulse);
            p.tangentImpulse = PhysicsUnits::FromBox2D(manifold->points[i].tangentImpulse);
            // From this body's point of view, collider is what was hit and otherCollider is its
            // own.
            p.collider = other;
            p.otherCollider = self;
            p.rigidbody = other->attachedRigidbody();
            p.otherRigidbody = const_cast<Rigidbody2D*>(this);
        }
    }
    return n;
}

// Unlike GetContacts, this does not filter out sensor or disabled contacts.
bool Rigidbody2D::IsTouching(const Collider2D* collider) const {
    if (!m_body || !collider) return false;
    for (const b2ContactEdge* edge = m_body->GetContactList(); edge; edge = edge->next)
        if (edge->contact->IsTouching() && ContactRecorder::ColliderOf(OtherFixture(edge->contact, m_body)) == collider)
            return true;
    return false;
}

bool Rigidbody2D::IsTouchingLayers(int layerMask) const {
    if (!m_body) return false;
    for (const b2ContactEdge* edge = m_body->GetContactList(); edge; edge = edge->next) {
        if (!edge->contact->IsTouching()) continue;
        const Collider2D* other = ContactRecorder::ColliderOf(OtherFixture(edge->contact, m_body));
        // One bit per layer: mask 5 accepts layer 2 (5 >> 2 = 1) and rejects layer 1 (5 >> 1 = 2,
        // low bit 0).
        if (other && ((static_cast<uint32_t>(layerMask) >> other->m_layer) & 1u)) return true;
    }
    return false;
}

// Returns whether the caller may go on. Listeners are called after Freeze has put the body back,
// and only when it reports a first occurrence.
bool Rigidbody2D::Guard(bool finite, const char* what) {
    if (finite) return true;
    if (Freeze(what)) onNonFinite.Invoke();
    return false;
}

// Stops the body at its last good pose on each call, but logs and returns true only while
// m_hadNonFinite is unset, so a repeated fault does not flood the log.
bool Rigidbody2D::Freeze(const char* what) {
    m_velocity = {};
    m_angularVelocity = 0.f;
    if (m_body) {
        m_body->SetTransform(B(m_goodPosition), m_goodAngle);
        m_body->SetLinearVelocity(b2Vec2(0.f, 0.f));
        m_body->SetAngularVelocity(0.f);
    }
    if (m_hadNonFinite) return false;
    m_hadNonFinite = true;
    Log::Error(Log::Str("physics: non-finite ", what, " on '", gameObject()->name(), "'; body frozen"));
    return true;
}

void Rigidbody2D::BeforeStep(float dt) {
    if (!m_body || !m_body->IsEnabled()) return;
    Transform* t = transform();
    if (!m_snapshot.Matches(t)) {
        // Moved by hand since the last write: teleport, keeping the velocity.
        const Vector3 p = t->position();
        const float angle = t->rotation() * Mathf::Deg2Rad;
        // A non-finite transform is not passed on, so the body keeps its own pose.
        if (Vector2{p.x, p.y}.IsFinite() && Finite(angle)) {
            m_body->SetTransform(B({p.x, p.y}), angle);
            m_body->SetAwake(true);
            m_goodPosition = {p.x, p.y};
            m_goodAngle = angle;
        }
        m_snapshot.Capture(t);
    }
    // Stops here for zero, negative or NaN dt, since the moves below divide by it; their targets
    // stay pending.
    if (!(dt > 0.f)) return;
    if (m_hasMovePosition) {
        m_savedVelocity = V(m_body->GetLinearVelocity());
        // Sets the speed that reaches the target in this step: from x = 1 to x = 3 with dt = 0.02
        // it is 100 units per second. The real velocity is saved to return afterwards.
        m_body->SetLinearVelocity(B((m_movePosition - V(m_body->GetPosition())) / dt));
    }
    if (m_hasMoveRotation) {
        m_savedAngularVelocity = m_body->GetAngularVelocity();
        // The difference is not wrapped: from 350 to 10 degrees the body turns back through 340.
        m_body->SetAngularVelocity((m_moveRotation * Mathf::Deg2Rad - m_body->GetAngle()) / dt);
    }
}

// Returns true only when Freeze reports a first non-finite value; onNonFinite is not invoked here.
bool Rigidbody2D::AfterStep() {
    if (!m_body || !m_body->IsEnabled()) return false;
    // Removes the artificial speed of the move, and with it any change collisions made to the
    // velocity in that step.
    if (m_hasMovePosition) m_body->SetLinearVelocity(B(m_savedVelocity));
    if (m_hasMoveRotation) m_body->SetAngularVelocity(m_savedAngularVelocity);
    m_hasMovePosition = m_hasMoveRotation = false;
    const Vector2 p = V(m_body->GetPosition());
    const float angle = m_body->GetAngle();
    if (!p.IsFinite() || !Finite(angle) || !V(m_body->GetLinearVelocity()).IsFinite() ||
        !Finite(m_body->GetAngularVelocity())) {
        const bool first = Freeze("pose after the step");
        // Freeze resets just the body, so the restored pose still has to reach the transform.
        WriteTransform();
        return first;
    }
    // A resting body leaves its transform untouched. The good pose below advances only after the
    // finite check has passed.
    if (p == m_goodPosition && angle == m_goodAngle) return false;
    m_goodPosition = p;
    m_goodAngle = angle;
    WriteTransform();
    return false;
}

void Rigidbody2D::WriteTransform() {
    Transform* t = transform();
    const Vector2 p = V(m_body->GetPosition());
    t->SetPosition({p.x, p.y, t->position().z});
    t->SetRotation(m_body->GetAngle() * Mathf::Rad2Deg);
    // Captured after writing, or the next BeforeStep would take this write for a hand move and
    // teleport the body.
    m_snapshot.Capture(t);
}

}  // namespace engine
