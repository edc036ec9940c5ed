/*
 * Builds a pond's drawn sector and its two collider outlines from one set of fields. The surface
 * outline follows the water arc, and the floor outline wraps the banks and bed beneath it. Both
 * use the mesh's inner corners, so they meet along the same straight bed line.
 */
#include "World/WaterMesh.h"

#include <vector>

#include "World/SectorGeometry.h"
#include "engine/physics/PolygonCollider2D.h"

using engine::Vector2;
using engine::Vector3;

void WaterMesh::GenerateMesh() {
    // Without a mesh filter the colliders are not updated either.
    if (!m_meshFilter || precision <= 0) return;
    const size_t count = static_cast<size_t>(precision) * 2 + 2;
    std::vector<Vector3> vertices(count);
    std::vector<Vector2> uv(count);
    std::vector<Vector2> surface(static_cast<size_t>(precision) + 3);
    const float p = static_cast<float>(precision);
    const float r = endRadius - 0.1f;
    for (int k = 0; k <= precision; ++k) {
        const float delta = static_cast<float>(k) / p * angle * SectorGeometry::deg2Rad;
        const float phi = startAngle * SectorGeometry::deg2Rad + delta;
        const float inner = startAngle + angleDiff * 0.5f + (angle - angleDiff) * static_cast<float>(k) / p;
        const size_t i = static_cast<size_t>(k) * 2;
        vertices[i] = SectorGeometry::Point(startRadius, inner * SectorGeometry::deg2Rad);
        vertices[i + 1] = SectorGeometry::Point(endRadius, phi);
        surface[static_cast<size_t>(k)] = SectorGeometry::Point(r, phi);
        const float u = delta * 0.5f * endRadius;
        uv[i] = {u, startRadius};
        uv[i + 1] = {u, endRadius};
    }
    // Taken before the vertices are moved into Write.
    const Vector2 firstInner = vertices[0];
    const Vector2 lastInner = vertices[count - 2];
    surface[static_cast<size_t>(precision) + 1] = lastInner;
    surface[static_cast<size_t>(precision) + 2] = firstInner;
    if (m_collider) m_collider->SetPath(0, surface);
    if (m_floorCollider) {
        const float s = startAngle;
        const float e = startAngle + angle;
        auto at = [](float radius, float degrees) -> Vector2 {
            return SectorGeometry::Point(radius, degrees * SectorGeometry::deg2Rad);
        };
        // Runs from a 0.02 degree lip down the first bank, along the bed, up to the other lip,
        // then back one unit under the inner radius, which gives the floor its thickness.
        m_floorCollider->SetPath(0, {at(r, s - 0.02f), at(r, s), firstInner, lastInner, at(r, e), at(r, e + 0.02f),
                                     at(startRadius - 1.f, e), at(startRadius - 1.f, s)});
    }
    SectorGeometry::Write(m_meshFilter, std::move(vertices), SectorGeometry::Triangles(precision), std::move(uv));
}

void WaterMesh::Configure(float startAngle_, float angle_, float endRadius_) {
    startAngle = startAngle_;
    angle = angle_;
    endRadius = endRadius_;
    // Forty segments per degree, truncated: 1.5 degrees gives 60. Under 0.025 it is 0, so the mesh
    // stays empty after Reset and the colliders keep their old paths.
    precision = static_cast<int>(angle_ * 40.f);
    Reset();
    GenerateMesh();
}

void WaterMesh::Reset() { SectorGeometry::ResetMesh(m_meshFilter); }
