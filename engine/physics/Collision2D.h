#pragma once
#include <algorithm>
#include <array>

#include "engine/physics/ContactPoint2D.h"

namespace engine {

class GameObject;
class Transform;

// What a collision notification hands to the components of one of the two objects. As in the
// usual engines, `collider` is the incoming one (the other object's) and `otherCollider` the
// receiver's own. Contact data and `relativeVelocity` are taken when the contact began, before
// the solver responded: relativeVelocity = velocity of the receiver's body minus the other's,
// so for a ball hitting static ground it is the ball's approach velocity.
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;       // attached to `collider`, if any
    Rigidbody2D* otherRigidbody = nullptr;  // attached to `otherCollider`, if any
    GameObject* gameObject = nullptr;       // `collider`'s object
    Transform* transform = nullptr;         // `collider`'s transform
    Vector2 relativeVelocity;
    std::array<ContactPoint2D, 2> contacts{};
    int contactCount = 0;
    bool enabled = true;

    const ContactPoint2D& GetContact(int index) const { return contacts[static_cast<size_t>(std::clamp(index, 0, 1))]; }
    int GetContacts(ContactPoint2D* out, int capacity) const {
        const int n = std::min(contactCount, capacity);
        for (int i = 0; i < n; ++i) out[i] = contacts[static_cast<size_t>(i)];
        return n;
    }
};

}  // namespace engine
