#pragma once
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class Transform;

// The local values of a transform and all its parents, so the physics step can tell cheaply
// (no trigonometry) whether the world pose of a body or static collider was changed by hand.
class TransformSnapshot {
public:
    void Capture(const Transform* transform);
    bool Matches(const Transform* transform) const;
    void Clear() { m_links.clear(); }

private:
    struct Link {
        const Transform* transform;
        Vector3 position;
        Vector3 euler;
        Vector3 scale;
    };
    std::vector<Link> m_links;
};

}  // namespace engine
