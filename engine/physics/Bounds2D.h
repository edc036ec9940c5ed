/*
 * A box stored as two corners, from which centre and sizes are computed on demand; nothing
 * reorders the corners, so min must not exceed max.
 */
#pragma once
#include <algorithm>

#include "engine/math/Vector.h"

namespace engine {

// Axis-aligned box in world units.
struct Bounds2D {
    Vector2 min;
    Vector2 max;

    Vector2 center() const { return (min + max) * 0.5f; }
    Vector2 size() const { return max - min; }
    Vector2 extents() const { return size() * 0.5f; }
    bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    // A default box is a point at the origin and would be included, so start from a real box.
    void Encapsulate(const Bounds2D& o) {
        min = {std::min(min.x, o.min.x), std::min(min.y, o.min.y)};
        max = {std::max(max.x, o.max.x), std::max(max.y, o.max.y)};
    }
};

}  // namespace engine
