#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/physics/ContactPoint2D.h"
#include "engine/physics/TransformSnapshot.h"

class b2Body;

namespace engine {

class Collider2D;

// A 2D rigid body over a Box2D body. The body takes its GameObject's world pose when it is
// created, writes position and rotation back to the transform after every physics step, and is
// teleported when the transform is moved by hand between steps. Angles are in degrees, angular
// velocity in degrees per second; drag is Box2D damping (v <- v / (1 + h * drag)).
// Box2D caps a body's travel per step; PhysicsWorld sub-steps so that no speed is clipped.
class Rigidbody2D : public Component {
public:
    enum class BodyType { Dynamic, Kinematic, Static };
    enum class ForceMode { Force, Impulse };
    // Continuous makes the body a Box2D bullet (swept against moving bodies too); every dynamic
    // body is already swept against static ground.
    enum class CollisionDetectionMode { Discrete, Continuous };
    enum Constraints { None = 0, FreezeRotation = 4 };

    static constexpr int contactBufferSize = 10;

    ~Rigidbody2D() override;

    Vector2 position() const;
    void SetPosition(Vector2 position);  // teleports the body and its transform
    float rotation() const;
    void SetRotation(float degrees);
    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    float drag() const { return m_drag; }
    void SetDrag(float drag);
    float angularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);
    float mass() const { return m_mass; }
    void SetMass(float mass);
    float gravityScale() const { return m_gravityScale; }
    void SetGravityScale(float scale);
    BodyType bodyType() const { return m_bodyType; }
    void SetBodyType(BodyType type);
    bool isKinematic() const { return m_bodyType == BodyType::Kinematic; }
    void SetIsKinematic(bool kinematic) { SetBodyType(kinematic ? BodyType::Kinematic : BodyType::Dynamic); }
    bool simulated() const { return m_simulated; }
    void SetSimulated(bool simulated);
    Constraints constraints() const { return m_constraints; }
    void SetConstraints(Constraints constraints);
    bool freezeRotation() const { return (m_constraints & FreezeRotation) != 0; }
    void SetFreezeRotation(bool freeze) { SetConstraints(freeze ? FreezeRotation : None); }
    CollisionDetectionMode collisionDetectionMode() const { return m_detection; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    Vector2 worldCenterOfMass() const;
    // Rotational inertia about the centre of mass, in mass × world units squared.
    float inertia() const;

    void AddForce(Vector2 force, ForceMode mode = ForceMode::Force);
    void AddTorque(float torque, ForceMode mode = ForceMode::Force);
    // Moves the body to the target during the next step (velocity is restored afterwards).
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }

    // Solid contacts touching this body right now (triggers have no contact points), seen
    // from this body: normals point from the other collider toward this one.
    int GetContacts(ContactPoint2D* buffer, int capacity = contactBufferSize) const;
    int GetContacts(std::array<ContactPoint2D, contactBufferSize>& buffer) const {
        return GetContacts(buffer.data(), contactBufferSize);
    }
    // Touching queries count trigger overlaps too.
    bool IsTouching(const Collider2D* collider) const;
    bool IsTouchingLayers(int layerMask = -1) const;

    // A position or velocity that became non-finite (from the solver or handed in) freezes the
    // body at its last good pose with zero velocity, is logged once and raises onNonFinite.
    bool hadNonFinite() const { return m_hadNonFinite; }
    void ClearNonFinite() { m_hadNonFinite = false; }
    Event<> onNonFinite;

    // Where the body was when it crossed the edge of the trigger whose enter or exit is being
    // heard: a fast body may have gone on past it within the same step.
    Vector2 triggerCrossing() const { return m_triggerCrossing; }

    b2Body* nativeBody() const { return m_body; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Collider2D;
    friend class PhysicsWorld;

    void EnsureBody();
    void DestroyBody();
    void ApplyEnabled();
    void Attach(Collider2D* collider);
    void Detach(Collider2D* collider);
    void AdoptChildColliders();
    void RefreshMass();
    void BeforeStep(float dt);
    bool AfterStep();  // true when the body froze for the first time
    void WriteTransform();
    bool Freeze(const char* what);  // true on the first freeze (logged)
    bool Guard(bool finite, const char* what);

    b2Body* m_body = nullptr;
    std::vector<Collider2D*> m_colliders;
    TransformSnapshot m_snapshot;
    Vector2 m_velocity;             // kept while there is no body
    float m_angularVelocity = 0.f;  // degrees per second, kept while there is no body
    float m_drag = 0.f;
    float m_angularDrag = 0.05f;
    float m_mass = 1.f;
    float m_gravityScale = 1.f;
    BodyType m_bodyType = BodyType::Dynamic;
    Constraints m_constraints = None;
    CollisionDetectionMode m_detection = CollisionDetectionMode::Discrete;
    bool m_simulated = true;
    bool m_hadNonFinite = false;
    bool m_hasMovePosition = false;
    bool m_hasMoveRotation = false;
    Vector2 m_movePosition;
    float m_moveRotation = 0.f;
    Vector2 m_savedVelocity;
    float m_savedAngularVelocity = 0.f;
    Vector2 m_triggerCrossing;
    Vector2 m_goodPosition;  // pose after the last finite step
    float m_goodAngle = 0.f;
};

}  // namespace engine
