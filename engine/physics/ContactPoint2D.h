#pragma once
#include "engine/math/Vector.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

// One point of contact as seen from `otherCollider` (the receiver's own collider): `normal`
// points from `collider` (the one it touches) toward `otherCollider`.
struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;
    // Velocity of otherCollider's body minus collider's (centre-of-mass, linear).
    Vector2 relativeVelocity;
    float separation = 0.f;
    float normalImpulse = 0.f;
    float tangentImpulse = 0.f;
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    bool enabled = true;
};

}  // namespace engine
