#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class Transform;

// The local values of a transform and all its parents, so the physics step can tell cheaply
// (no trigonometry) whether the world pose of a body or static collider was changed by hand.
// When no transform of the chain took a change stamp since the capture, the values are not even
// compared; a change that wrote the same values still matches.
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
    mutable uint64_t m_stamp = 0;  // the latest change stamp when the values were last seen equal
};

}  // namespace engine
