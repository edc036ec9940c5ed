#pragma once
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/GeometryBatch.h"

namespace engine {

// One point of a ribbon: a world position, the full width there, its colour, and the texture's
// u coordinate along the ribbon.
struct RibbonPoint {
    Vector2 position;
    float width = 1.f;
    Color color;
    float u = 0.f;
};

// Builds a strip of triangles along a polyline, two vertices per point, spread across the
// direction of travel (the central difference of the neighbours). Trails and lines use it.
class Ribbon {
public:
    static void Build(const std::vector<RibbonPoint>& points, const Affine2D& worldToOutput, bool loop,
                      std::vector<RenderVertex>& vertices, std::vector<int>& indices);
};

}  // namespace engine
