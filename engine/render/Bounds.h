/*
 * Keeps a box as two corners and marks emptiness by a min above its max on either axis, so no
 * separate flag is needed.
 */
#pragma once
#include <algorithm>

#include "engine/math/Vector.h"

namespace engine {

// An axis-aligned box in the world's x/y plane. A default box is empty and grows by Encapsulate.
struct Bounds {
    Vector2 min{1.f, 1.f};
    Vector2 max{-1.f, -1.f};

    static Bounds FromMinMax(Vector2 lo, Vector2 hi) { return Bounds{lo, hi}; }
    bool IsEmpty() const { return min.x > max.x || min.y > max.y; }
    Vector2 center() const { return (min + max) * 0.5f; }
    Vector2 size() const { return IsEmpty() ? Vector2{} : max - min; }
    void Encapsulate(Vector2 p) {
        if (IsEmpty()) {
            // The first point replaces the inverted default corners; taking min and max with them
            // would wrongly pull (1, 1) and (-1, -1) into the box.
            min = max = p;
            return;
        }
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    void Expand(float amount) {
        // Without this, growing a default box by 1 would turn it into a real point at the origin.
        if (IsEmpty()) return;
        min -= Vector2{amount, amount};
        max += Vector2{amount, amount};
    }
    bool Intersects(const Bounds& o) const {
        // Edges count as inside, so boxes that merely touch intersect.
        return !IsEmpty() && !o.IsEmpty() && min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

}  // namespace engine
