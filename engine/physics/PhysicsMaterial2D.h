#pragma once
#include <string>

namespace engine {

// Surface values shared by colliders. A collider copies them when the material is assigned to
// it, so a change reaches a collider only when the material is handed to it again.
class PhysicsMaterial2D {
public:
    PhysicsMaterial2D() = default;
    PhysicsMaterial2D(float friction_, float bounciness_) : friction(friction_), bounciness(bounciness_) {}

    std::string name;
    float friction = 0.4f;   // combined with the other surface's as the geometric mean
    float bounciness = 0.f;  // combined with the other surface's as the maximum
};

}  // namespace engine
