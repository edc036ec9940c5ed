#pragma once
#include <vector>

#include <SDL.h>

#include "engine/math/Color.h"

namespace engine {

// A vertex on its way to the screen: position in output pixels, colour, and texture
// coordinates in SDL's convention (0..1 across the texture, v downwards).
struct RenderVertex {
    float x = 0.f;
    float y = 0.f;
    Color color;
    float u = 0.f;
    float v = 0.f;
};

// Collects triangles for SDL_RenderGeometry and submits them in as few calls as the draw order
// allows (a call per run of the same texture and blend). Triangles are clipped to the target
// first, so enormous world geometry (a planet band) never reaches the rasterizer with huge
// coordinates, and off-screen triangles cost nothing to draw. Vertices are ordered (and very large
// triangles split) so the software rasterizer's 32-bit texture interpolation cannot overflow.
class GeometryBatch {
public:
    // Opaque overwrites the target without reading it: much cheaper in the software renderer, for
    // backdrops that cover the view.
    enum class Blend { Alpha, Additive, Opaque };

    void Begin(SDL_Renderer* renderer, SDL_Rect target);
    void End() { Flush(); }

    // Indexed triangles whose texture coordinates lie in [0, 1].
    void AddTriangles(SDL_Texture* texture, Blend blend, const RenderVertex* vertices, int vertexCount,
                      const int* indices, int indexCount);
    // Indexed triangles whose texture coordinates may run past [0, 1]: the texture repeats.
    // SDL_RenderGeometry does not wrap coordinates, so each triangle is cut along the lines where
    // the texture repeats and every piece is mapped back into [0, 1] (exact for affine mapping).
    void AddRepeatingTriangles(SDL_Texture* texture, Blend blend, const RenderVertex* vertices, int vertexCount,
                               const int* indices, int indexCount);

    int drawCalls() const { return m_drawCalls; }
    int triangles() const { return m_triangles; }

private:
    struct Polygon;
    void Use(SDL_Texture* texture, Blend blend);
    void Flush();
    bool Outside(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c) const;
    bool Inside(const RenderVertex& v) const;
    void ClipToTarget(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c, Polygon& out) const;
    float TexelReach(const RenderVertex& v, float du, float dv) const;
    bool Overflows(float cross, float reach) const;
    void EmitPolygon(const Polygon& polygon, float du, float dv);
    void EmitSplit(const RenderVertex& b, const RenderVertex& c, const RenderVertex& apex, float reach, float du,
                   float dv, int depth);
    void EmitTiled(const Polygon& polygon);
    void PushVertex(const RenderVertex& v, float du, float dv);

    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    Blend m_blend = Blend::Alpha;
    float m_textureWidth = 0.f, m_textureHeight = 0.f;
    float m_left = 0.f, m_top = 0.f, m_right = 0.f, m_bottom = 0.f;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    int m_drawCalls = 0;
    int m_triangles = 0;
};

}  // namespace engine
