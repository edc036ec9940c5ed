#pragma once
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

// Geometry of closed point paths for the colliders: cleaning, winding and the split of a simple
// (possibly concave) polygon into convex pieces that Box2D's polygon shape accepts.
class PolygonDecomposition {
public:
    using Path = std::vector<Vector2>;

    // Twice the signed area: positive for counter-clockwise paths.
    static float SignedArea2(const Path& path);
    // Drops non-finite points and points closer than `minDistance` to the previous kept one
    // (the closing edge included), so that chains and polygons do not degenerate.
    static Path Clean(const Path& path, float minDistance);
    // The path in counter-clockwise order.
    static Path CounterClockwise(Path path);
    // True when the counter-clockwise path turns left (or goes straight) at every vertex.
    static bool IsConvex(const Path& ccw);
    // Convex pieces of at most `maxVertices` vertices covering the counter-clockwise simple
    // polygon: ear-clipping triangulation, then neighbouring pieces merged while they stay convex.
    static std::vector<Path> ConvexPieces(const Path& ccw, int maxVertices);
    // Even-odd point-in-polygon test.
    static bool Contains(const Path& path, Vector2 p);
};

}  // namespace engine
