/*
 * Keeps a circle's radius and supplies its shape, mapped into the body's frame.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
    // An unchanged radius returns early because Rebuild destroys and recreates the fixtures.
    if (!(radius > 0.f) || !std::isfinite(radius) || radius == m_radius) return;
    m_radius = radius;
    Rebuild();
}

void CircleCollider2D::BuildShapes(ShapeSink& sink) const {
    sink.AddCircle(sink.Map({0.f, 0.f}), sink.MapRadius(m_radius));
}

}  // namespace engine
