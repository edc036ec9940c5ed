#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {
class MeshFilter;
}

// Shared layout of the ring sectors: angles in degrees run clockwise from local +x, so the point
// at angle a and radius r is (r cos a, -r sin a). Column k holds vertex 2k (inner) and 2k + 1
// (outer); segment k is the triangles (2k, 2k+1, 2k+3) and (2k, 2k+3, 2k+2).
class SectorGeometry {
public:
    static constexpr float deg2Rad = 0.017453292f;

    static engine::Vector3 Point(float radius, float radians);
    static std::vector<int> Triangles(int precision);
    // Writes into the filter's shared mesh (created and named after the object when missing),
    // recomputing normals and bounds. Does nothing without a filter.
    static void Write(engine::MeshFilter* filter, std::vector<engine::Vector3> vertices, std::vector<int> triangles,
                      std::vector<engine::Vector2> uv);
    // Gives the filter a new empty mesh named after its object.
    static void ResetMesh(engine::MeshFilter* filter);
};
