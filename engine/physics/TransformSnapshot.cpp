#include "engine/physics/TransformSnapshot.h"

#include "engine/core/Transform.h"

namespace engine {

void TransformSnapshot::Capture(const Transform* transform, const Transform* above) {
    m_stamp = Transform::latestStamp();
    m_links.clear();
    m_above = above;
    for (const Transform* t = transform; t && t != above; t = t->parent())
        m_links.push_back({t, t->localPosition(), t->localEulerAngles(), t->localScale()});
}

bool TransformSnapshot::Matches(const Transform* transform) const {
    if (m_links.empty() || m_links.front().transform != transform) return false;
    // No stamp on the chain since the capture: nothing on it changed, not even a parent. Below an
    // ancestor only the links kept count: the ancestor moving (a body's object) changes nothing.
    if (!m_above) {
        if (transform->chainStamp() <= m_stamp) return true;
    } else {
        bool stamped = false;
        for (const Transform* t = transform; t && t != m_above && !stamped; t = t->parent())
            stamped = t->changeStamp() > m_stamp;
        if (!stamped) return true;
    }
    // The chain as captured, walked from the live transform (a stored link is never read).
    const Transform* t = transform;
    for (const Link& link : m_links) {
        if (t != link.transform || t->localPosition() != link.position || t->localEulerAngles() != link.euler ||
            t->localScale() != link.scale)
            return false;
        t = t->parent();
    }
    if (t != m_above) return false;
    m_stamp = Transform::latestStamp();
    return true;
}

}  // namespace engine
