/*
 * Supplies a rectangle to the shared collider code: a valid new size triggers Rebuild, which calls
 * BuildShapes again.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/physics/PolygonDecomposition.h"

namespace engine {

void BoxCollider2D::SetSize(Vector2 size) {
    if (!size.IsFinite() || size.x <= 0.f || size.y <= 0.f || size == m_size) return;
    m_size = size;
    Rebuild();
}

void BoxCollider2D::BuildShapes(ShapeSink& sink) const {
    const Vector2 h = m_size * 0.5f;
    const std::vector<Vector2> corners = {sink.Map({-h.x, -h.y}), sink.Map({h.x, -h.y}), sink.Map({h.x, h.y}),
                                          sink.Map({-h.x, h.y})};
    // A mirroring transform reverses the corner order, and AddPolygon refuses outlines without a
    // positive signed area.
    sink.AddPolygon(PolygonDecomposition::CounterClockwise(corners));
}

}  // namespace engine
