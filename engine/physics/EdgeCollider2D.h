/*
 * Holds the points of an open line for Collider2D to build shapes from; until SetPoints is called
 * it is a flat segment one unit long, centred on the origin.
 */
#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// An open polyline that collides on both sides.
class EdgeCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return m_points; }
    void SetPoints(std::vector<Vector2> points);
    int pointCount() const { return static_cast<int>(m_points.size()); }

protected:
    void BuildShapes(ShapeSink& sink) const override;
    size_t ShapeEstimate() const override { return m_points.size(); }

private:
    std::vector<Vector2> m_points{{-0.5f, 0.f}, {0.5f, 0.f}};
};

}  // namespace engine
