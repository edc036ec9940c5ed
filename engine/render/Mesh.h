#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Bounds.h"

namespace engine {

// Triangles in local coordinates: vertices, texture coordinates (v upwards from the bottom of
// the texture), optional vertex colours, and index triples. Setting the vertices recomputes the
// bounds, as RecalculateBounds does.
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}

    std::string name;

    void Clear();
    const std::vector<Vector3>& vertices() const { return m_vertices; }
    void SetVertices(std::vector<Vector3> vertices);
    const std::vector<Vector2>& uv() const { return m_uv; }
    void SetUVs(std::vector<Vector2> uv) { m_uv = std::move(uv); }
    const std::vector<Color>& colors() const { return m_colors; }
    void SetColors(std::vector<Color> colors) { m_colors = std::move(colors); }
    const std::vector<int>& triangles() const { return m_triangles; }
    void SetTriangles(std::vector<int> triangles) { m_triangles = std::move(triangles); }
    const std::vector<Vector3>& normals() const { return m_normals; }

    int vertexCount() const { return static_cast<int>(m_vertices.size()); }
    const Bounds& bounds() const { return m_bounds; }
    void RecalculateBounds();
    // Per-vertex normals from the triangles' faces (the view axis for flat 2D geometry).
    void RecalculateNormals();

private:
    std::vector<Vector3> m_vertices;
    std::vector<Vector2> m_uv;
    std::vector<Color> m_colors;
    std::vector<int> m_triangles;
    std::vector<Vector3> m_normals;
    Bounds m_bounds;
};

}  // namespace engine
