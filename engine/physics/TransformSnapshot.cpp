#include "engine/physics/TransformSnapshot.h"

#include "engine/core/Transform.h"

namespace engine {

void TransformSnapshot::Capture(const Transform* transform) {
    m_links.clear();
    for (const Transform* t = transform; t; t = t->parent())
        m_links.push_back({t, t->localPosition(), t->localEulerAngles(), t->localScale()});
}

bool TransformSnapshot::Matches(const Transform* transform) const {
    const Transform* t = transform;
    for (const Link& link : m_links) {
        if (t != link.transform || t->localPosition() != link.position || t->localEulerAngles() != link.euler ||
            t->localScale() != link.scale)
            return false;
        t = t->parent();
    }
    return t == nullptr && !m_links.empty();
}

}  // namespace engine
