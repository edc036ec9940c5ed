/*
 * Holds the point, triangle and upload steps the sector meshes share. Vertices must come in inner,
 * outer pairs, precision + 1 of them, to match the indices from Triangles.
 */
#include "World/SectorGeometry.h"

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

engine::Vector3 SectorGeometry::Point(float radius, float radians) {
    return {radius * std::cos(radians), -radius * std::sin(radians), 0.f};
}

std::vector<int> SectorGeometry::Triangles(int precision) {
    std::vector<int> t;
    if (precision <= 0) return t;
    t.reserve(static_cast<size_t>(precision) * 6);
    for (int k = 0; k < precision; ++k) {
        const int i = 2 * k;
        // Neighbouring segments share a column: k = 1 gives (2, 3, 5) and (2, 5, 4).
        t.insert(t.end(), {i, i + 1, i + 3, i, i + 3, i + 2});
    }
    return t;
}

void SectorGeometry::Write(engine::MeshFilter* filter, std::vector<engine::Vector3> vertices,
                           std::vector<int> triangles, std::vector<engine::Vector2> uv) {
    if (!filter) return;
    if (!filter->sharedMesh) filter->sharedMesh = std::make_shared<engine::Mesh>(filter->gameObject()->name());
    engine::Mesh& mesh = *filter->sharedMesh;
    // Cleared first, so old triangles never point into a shorter vertex list.
    mesh.Clear();
    mesh.SetVertices(std::move(vertices));
    mesh.SetTriangles(std::move(triangles));
    mesh.SetUVs(std::move(uv));
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
}

void SectorGeometry::ResetMesh(engine::MeshFilter* filter) {
    // Replaces the mesh rather than emptying it, so other holders of the old one keep its
    // contents.
    if (filter) filter->sharedMesh = std::make_shared<engine::Mesh>(filter->gameObject()->name());
}
