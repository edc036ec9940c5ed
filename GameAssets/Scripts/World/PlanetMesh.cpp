/*
 * Lays a ring sector out as precision + 1 columns of one inner and one outer vertex, then leaves
 * triangle order and upload to SectorGeometry. Later changes to the fields show only after another
 * GenerateMesh.
 */
#include "World/PlanetMesh.h"

#include "World/SectorGeometry.h"

void PlanetMesh::GenerateMesh() {
    if (!m_meshFilter || precision <= 0) return;
    const size_t count = static_cast<size_t>(precision) * 2 + 2;
    std::vector<engine::Vector3> vertices(count);
    std::vector<engine::Vector2> uv(count);
    for (int j = 0; j <= precision; ++j) {
        const float delta = angle * static_cast<float>(j) * SectorGeometry::deg2Rad / static_cast<float>(precision);
        const float phi = startAngle * SectorGeometry::deg2Rad + delta;
        const size_t i = static_cast<size_t>(j) * 2;
        vertices[i] = SectorGeometry::Point(startRadius, phi);
        vertices[i + 1] = SectorGeometry::Point(endRadius, phi);
        // Distance mode grows u with the outer arc, so a repeating sprite keeps its density
        // whatever the span or precision.
        const float u = m_useRealDistanceForUV ? delta * 0.5f * 3.1415927f * endRadius
                                               : static_cast<float>(j) / static_cast<float>(precision);
        uv[i] = {u, 0.f};
        uv[i + 1] = {u, 1.f};
    }
    SectorGeometry::Write(m_meshFilter, std::move(vertices), SectorGeometry::Triangles(precision), std::move(uv));
}

void PlanetMesh::Reset() { SectorGeometry::ResetMesh(m_meshFilter); }
