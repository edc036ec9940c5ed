/*
 * Turns stored outlines into collision shapes and answers point queries on them. Setters that
 * change the paths end in Rebuild; BuildShapes passes the paths one at a time to BuildPath, which
 * maps, welds and orients the points before it picks a single polygon, an edge loop or convex
 * pieces. OverlapPoint works on the stored paths instead.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <box2d/b2_settings.h>

#include "engine/physics/PhysicsUnits.h"
#include "engine/physics/PolygonDecomposition.h"

namespace engine {

namespace {
// Wider than the spacing at which Box2D rejects neighbouring chain vertices, so what Clean keeps
// can form a loop.
constexpr float kWeld = 2.f * PhysicsUnits::FromBox2D(b2_linearSlop);
}

void PolygonCollider2D::SetPathCount(int count) {
    if (count < 0) return;
    m_paths.resize(static_cast<size_t>(count));
    Rebuild();
}

const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
    static const std::vector<Vector2> empty;
    return index >= 0 && index < pathCount() ? m_paths[static_cast<size_t>(index)] : empty;
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
    if (index < 0) return;
    if (index >= pathCount()) m_paths.resize(static_cast<size_t>(index) + 1);
    m_paths[static_cast<size_t>(index)] = std::move(points);
    Rebuild();
}

// An upper bound: a path of n points gives at most n loop edges or n - 2 pieces.
size_t PolygonCollider2D::ShapeEstimate() const {
    size_t points = 0;
    for (const auto& path : m_paths) points += path.size();
    return points;
}

void PolygonCollider2D::BuildShapes(ShapeSink& sink) const {
    for (const auto& path : m_paths) BuildPath(sink, path);
}

void PolygonCollider2D::BuildPath(ShapeSink& sink, const std::vector<Vector2>& path) const {
    std::vector<Vector2> mapped;
    mapped.reserve(path.size());
    for (Vector2 p : path) mapped.push_back(sink.Map(p));
    // Winding is settled after mapping, because a map that mirrors the path would reverse it.
    const auto ccw = PolygonDecomposition::CounterClockwise(PolygonDecomposition::Clean(mapped, kWeld));
    if (ccw.size() < 3) return;
    // When AddPolygon refuses the path, it falls through to the loop or the pieces.
    if (ccw.size() <= b2_maxPolygonVertices && PolygonDecomposition::IsConvex(ccw) && sink.AddPolygon(ccw)) return;
    if (!sink.isTrigger() && !sink.bodyIsDynamic()) {
        sink.AddLoop(ccw);
        return;
    }
    for (const auto& piece : PolygonDecomposition::ConvexPieces(ccw, b2_maxPolygonVertices)) sink.AddPolygon(piece);
}

bool PolygonCollider2D::OverlapPoint(Vector2 worldPoint) const {
    if (shapeCount() == 0) return false;
    const Vector3 local3 = transform()->InverseTransformPoint({worldPoint.x, worldPoint.y, 0.f});
    // Paths are stored without the offset, so it is taken off the point.
    const Vector2 local = Vector2{local3.x, local3.y} - offset();
    bool inside = false;
    for (const auto& path : m_paths)
        if (path.size() >= 3 && PolygonDecomposition::Contains(path, local)) inside = !inside;
    return inside;
}

}  // namespace engine
