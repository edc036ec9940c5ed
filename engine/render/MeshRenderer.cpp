/*
 * Draws the mesh found through the object's MeshFilter, which is looked up again on each call.
 * Draw takes the vertices from local space straight to output pixels, multiplies material and
 * vertex colours, and hands the triangles to the batch. The bounds use the same object matrix but
 * stop at world space.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace engine {

MeshFilter* MeshRenderer::filter() const { return GetComponent<MeshFilter>(); }

Bounds MeshRenderer::bounds() const {
    MeshFilter* f = filter();
    Bounds world;
    if (!f || !f->sharedMesh || f->sharedMesh->bounds().IsEmpty()) return world;
    const Bounds& local = f->sharedMesh->bounds();
    const Affine2D m = transform()->localToWorldMatrix();
    // Rotation makes all four corners necessary: a square turned 45 degrees puts min and max on
    // one vertical line, and only the other two give it width.
    for (const Vector2 c : {local.min, local.max, Vector2{local.min.x, local.max.y}, Vector2{local.max.x, local.min.y}})
        world.Encapsulate(m.Apply(c));
    return world;
}

void MeshRenderer::Draw(RenderContext& context) {
    MeshFilter* f = filter();
    if (!f || !f->sharedMesh) return;
    const Mesh& mesh = *f->sharedMesh;
    const Material fallback;
    const Material& material = sharedMaterial ? *sharedMaterial : fallback;
    SDL_Texture* texture = material.mainTexture ? material.mainTexture->sdlTexture() : nullptr;
    const Affine2D m = context.worldToOutput * transform()->localToWorldMatrix();
    const auto& vertices = mesh.vertices();
    const auto& uv = mesh.uv();
    const auto& colors = mesh.colors();
    // A UV or colour array whose size differs from the vertex count is ignored as a whole, so the
    // loop cannot index past its end.
    const bool hasUv = uv.size() == vertices.size();
    const bool hasColors = colors.size() == vertices.size();
    bool repeats = false;
    m_vertices.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vector2 p = m.Apply({vertices[i].x, vertices[i].y});
        Color c = material.color;
        if (hasColors) c = Color{c.r * colors[i].r, c.g * colors[i].g, c.b * colors[i].b, c.a * colors[i].a};
        const Vector2 t = hasUv ? uv[i] : Vector2{};
        const float u = t.x * material.mainTextureScale.x + material.mainTextureOffset.x;
        // The mesh's v runs upwards, the texture's rows downwards.
        const float v = 1.f - (t.y * material.mainTextureScale.y + material.mainTextureOffset.y);
        // One vertex outside [0, 1] sends the whole mesh down the repeating path: scale 2 turns u
        // = 1 into 2.
        repeats = repeats || u < 0.f || u > 1.f || v < 0.f || v > 1.f;
        m_vertices[i] = RenderVertex{p.x, p.y, c, u, v};
    }
    const auto& tri = mesh.triangles();
    const int n = static_cast<int>(m_vertices.size());
    if (texture && repeats)
        context.batch->AddRepeatingTriangles(texture, material.blend, m_vertices.data(), n, tri.data(),
                                             static_cast<int>(tri.size()));
    else
        context.batch->AddTriangles(texture, material.blend, m_vertices.data(), n, tri.data(), static_cast<int>(tri.size()));
}

}  // namespace engine
