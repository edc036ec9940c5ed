/*
 * Builds one two-sided segment between each two neighbouring points, so fewer than two points
 * leave no shapes.
 */
#include "engine/physics/EdgeCollider2D.h"

namespace engine {

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    m_points = std::move(points);
    Rebuild();
}

void EdgeCollider2D::BuildShapes(ShapeSink& sink) const {
    for (size_t i = 1; i < m_points.size(); ++i) sink.AddEdge(sink.Map(m_points[i - 1]), sink.Map(m_points[i]));
}

}  // namespace engine
