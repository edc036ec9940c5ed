#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// Closed outlines given as point paths in the collider's local frame, concave ones included.
// A convex path of up to 8 points is one polygon. Longer or concave paths become, when solid on
// a static or kinematic body, a loop of two-sided edges (smooth rolling over the seams, no area,
// and a fast ball cannot end up behind it); as
// triggers or on dynamic bodies, convex pieces (triangulated, then merged). OverlapPoint tests
// the outlines themselves (even-odd), so it sees the inside of loops too.
class PolygonCollider2D : public Collider2D {
public:
    int pathCount() const { return static_cast<int>(m_paths.size()); }
    void SetPathCount(int count);
    const std::vector<Vector2>& GetPath(int index) const;
    // Grows the path list when `index` is past its end.
    void SetPath(int index, std::vector<Vector2> points);
    // Path 0, as the single-path shorthand.
    const std::vector<Vector2>& points() const { return GetPath(0); }
    void SetPoints(std::vector<Vector2> points) { SetPath(0, std::move(points)); }

    bool OverlapPoint(Vector2 worldPoint) const override;

protected:
    void BuildShapes(ShapeSink& sink) const override;
    size_t ShapeEstimate() const override;

private:
    void BuildPath(ShapeSink& sink, const std::vector<Vector2>& path) const;

    std::vector<std::vector<Vector2>> m_paths{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
};

}  // namespace engine
