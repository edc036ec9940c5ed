/*
 * Keeps no state of its own: gravity is split between PhysicsWorld's 2D vector and a separate z.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Vector3 Physics::gravity() {
    const PhysicsWorld& w = PhysicsWorld::Instance();
    return {w.gravity().x, w.gravity().y, w.gravityZ()};
}

void Physics::SetGravity(Vector3 gravity) { PhysicsWorld::Instance().SetGravity({gravity.x, gravity.y}, gravity.z); }

}  // namespace engine
