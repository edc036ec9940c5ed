#pragma once
#include "engine/core/Component.h"

namespace engine {
class MeshFilter;
}

// A plain ring sector of ground or decoration, generated when the object first runs.
class PlanetMesh : public engine::Component {
public:
    int precision = 60;
    float startAngle = 0.f;
    float angle = 0.1f;
    float startRadius = 0.f;
    float endRadius = 1000.f;

    void Start() override { GenerateMesh(); }
    void GenerateMesh();
    // Authoring: a new empty mesh named after the object.
    void Reset();

    void SetMeshFilter(engine::MeshFilter* filter) { m_meshFilter = filter; }
    engine::MeshFilter* meshFilter() const { return m_meshFilter; }
    // u runs along the arc in world units instead of 0..1 across the band.
    void SetUseRealDistanceForUV(bool use) { m_useRealDistanceForUV = use; }
    bool useRealDistanceForUV() const { return m_useRealDistanceForUV; }

private:
    engine::MeshFilter* m_meshFilter = nullptr;
    bool m_useRealDistanceForUV = false;
};
