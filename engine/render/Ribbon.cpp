/*
 * Turns a polyline into an indexed triangle list in output coordinates, replacing what both
 * vectors held; fewer than two points leave them empty.
 */
#include "engine/render/Ribbon.h"

namespace engine {

namespace {
Vector2 Direction(const std::vector<RibbonPoint>& points, size_t i, bool loop) {
    const size_t n = points.size();
    // An open line's end point stands in for its missing neighbour, so it follows its single
    // segment.
    const size_t prev = i > 0 ? i - 1 : (loop ? n - 1 : i);
    const size_t next = i + 1 < n ? i + 1 : (loop ? 0 : i);
    Vector2 d = (points[next].position - points[prev].position).Normalized();
    // Coincident neighbours: look along the first segment that has a length.
    for (size_t k = 1; d == Vector2{} && k < n; ++k) d = (points[k].position - points[k - 1].position).Normalized();
    return d == Vector2{} ? Vector2{1.f, 0.f} : d;
}
}  // namespace

void Ribbon::Build(const std::vector<RibbonPoint>& points, const Affine2D& worldToOutput, bool loop,
                   std::vector<RenderVertex>& vertices, std::vector<int>& indices) {
    vertices.clear();
    indices.clear();
    const size_t n = points.size();
    if (n < 2) return;
    for (size_t i = 0; i < n; ++i) {
        const RibbonPoint& p = points[i];
        const Vector2 d = Direction(points, i, loop);
        // Direction (1, 0) with width 2 gives side (0, 1): one unit to either side. Offsetting
        // before the transform scales the width with the view.
        const Vector2 side = Vector2{-d.y, d.x} * (p.width * 0.5f);
        const Vector2 a = worldToOutput.Apply(p.position + side);
        const Vector2 b = worldToOutput.Apply(p.position - side);
        vertices.push_back(RenderVertex{a.x, a.y, p.color, p.u, 0.f});
        vertices.push_back(RenderVertex{b.x, b.y, p.color, p.u, 1.f});
    }
    const size_t segments = loop ? n : n - 1;
    for (size_t s = 0; s < segments; ++s) {
        const int i = static_cast<int>(2 * s);
        // Point s owns vertices 2s and 2s + 1. The modulo closes a loop: with 4 points, segment 3
        // joins vertices 6 and 7 to 0 and 1.
        const int j = static_cast<int>(2 * ((s + 1) % n));
        for (int k : {i, i + 1, j + 1, i, j + 1, j}) indices.push_back(k);
    }
}

}  // namespace engine
