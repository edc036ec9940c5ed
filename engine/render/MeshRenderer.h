#pragma once
#include <vector>

#include "engine/render/GeometryBatch.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;

// Draws the mesh of the object's MeshFilter with `sharedMaterial`: the material texture repeats
// across texture coordinates outside [0, 1] (cut into exact pieces, see GeometryBatch), tinted by
// the material colour and the mesh's vertex colours. Without a texture the mesh is filled with
// the colours alone.
class MeshRenderer : public Renderer {
public:
    Bounds bounds() const override;
    void Draw(RenderContext& context) override;

private:
    MeshFilter* filter() const;

    std::vector<RenderVertex> m_vertices;
};

}  // namespace engine
