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
//
// With `above` set, only the transforms below it are kept: the pose relative to that ancestor
// (a collider's place on its parent's body), which the ancestor's own moves do not change.
class TransformSnapshot {
public:
    void Capture(const Transform* transform, const Transform* above = nullptr);
    bool Matches(const Transform* transform) const;
    void Clear() {
        m_links.clear();
        m_above = nullptr;
    }
    bool empty() const { return m_links.empty(); }

private:
    struct Link {
        const Transform* transform;
        Vector3 position;
        Vector3 euler;
        Vector3 scale;
    };
    std::vector<Link> m_links;
    const Transform* m_above = nullptr;
    mutable uint64_t m_stamp = 0;  // the latest change stamp when the values were last seen equal
};

}  // namespace engine
