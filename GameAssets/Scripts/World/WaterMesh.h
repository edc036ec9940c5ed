#pragma once
#include "engine/core/Component.h"

namespace engine {
class MeshFilter;
class PolygonCollider2D;
}  // namespace engine

// A pond: a flat ring sector with a surface collider just below the water line and a floor
// collider outlining the banks and a bed one unit under the inner radius.
class WaterMesh : public engine::Component {
public:
    int precision = 60;
    float startAngle = 0.f;
    float angleDiff = 0.f;
    float angle = 0.1f;
    float startRadius = 0.f;
    float endRadius = 1000.f;

    void Start() override { GenerateMesh(); }
    void GenerateMesh();
    // Authoring operations used when levels are built.
    void Configure(float startAngle, float angle, float endRadius);
    void Reset();

    void SetMeshFilter(engine::MeshFilter* filter) { m_meshFilter = filter; }
    engine::MeshFilter* meshFilter() const { return m_meshFilter; }
    void SetColliders(engine::PolygonCollider2D* surface, engine::PolygonCollider2D* floor) {
        m_collider = surface;
        m_floorCollider = floor;
    }

private:
    engine::MeshFilter* m_meshFilter = nullptr;
    engine::PolygonCollider2D* m_collider = nullptr;
    engine::PolygonCollider2D* m_floorCollider = nullptr;
};
