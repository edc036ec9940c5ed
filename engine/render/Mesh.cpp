/*
 * Keeps a mesh's derived data: bounds follow SetVertices, but normals change only when
 * RecalculateNormals runs or Clear empties them, so call it again after new vertices or triangles.
 */
#include "engine/render/Mesh.h"

namespace engine {

void Mesh::Clear() {
    m_vertices.clear();
    m_uv.clear();
    m_colors.clear();
    m_triangles.clear();
    m_normals.clear();
    m_bounds = {};
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    m_vertices = std::move(vertices);
    RecalculateBounds();
}

void Mesh::RecalculateBounds() {
    m_bounds = {};
    for (const Vector3& v : m_vertices) m_bounds.Encapsulate({v.x, v.y});
}

void Mesh::RecalculateNormals() {
    m_normals.assign(m_vertices.size(), Vector3{});
    const size_t n = m_vertices.size();
    for (size_t t = 0; t + 2 < m_triangles.size(); t += 3) {
        const size_t i0 = static_cast<size_t>(m_triangles[t]);
        const size_t i1 = static_cast<size_t>(m_triangles[t + 1]);
        const size_t i2 = static_cast<size_t>(m_triangles[t + 2]);
        if (i0 >= n || i1 >= n || i2 >= n) continue;
        const Vector3 a = m_vertices[i1] - m_vertices[i0];
        const Vector3 b = m_vertices[i2] - m_vertices[i0];
        // The cross product's length is twice the triangle's area, so larger faces weigh more in a
        // shared vertex's sum; Normalized then drops the length.
        const Vector3 face{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
        for (size_t i : {i0, i1, i2}) m_normals[i] += face;
    }
    for (Vector3& normal : m_normals) normal = normal.Normalized();
}

}  // namespace engine
