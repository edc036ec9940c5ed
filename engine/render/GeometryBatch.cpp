#include "engine/render/GeometryBatch.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Margin around the target: edges cut there are outside the visible pixels.
constexpr float kGuard = 4.f;
// A triangle spanning more texture repeats than this is drawn with clamped coordinates instead.
constexpr int kMaxTiles = 4096;
// The software rasterizer multiplies the third vertex's texel coordinates by the triangle's
// doubled area in half pixels (4 x the cross product) in 32-bit ints. Past 2^31 the texture
// lookups wrap and read outside the texture: large sprites show cut along a diagonal, or crash.
// Triangles keep (cross product in pixels x texel) below 2^29, with a tenth to spare for the
// rasterizer's rounding of positions.
constexpr double kMaxAreaTexels = 0.9 * static_cast<double>(1 << 29);
// Halvings allowed per triangle: a clipped triangle is at most screen sized.
constexpr int kMaxSplits = 12;

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

float Cross(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c) {
    return std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

RenderVertex Lerp(const RenderVertex& a, const RenderVertex& b, float t) {
    return RenderVertex{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, Color::Lerp(a.color, b.color, t),
                        a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
}

// Where the edge ab crosses a cutting line, computed from the same end whichever way the edge
// is walked: the two triangles sharing an edge get bit-identical points, so the rasterizer's
// rounding cannot open a crack between them.
RenderVertex Cut(const RenderVertex& a, const RenderVertex& b, float da, float db) {
    const bool fromA = a.x < b.x || (a.x == b.x && a.y < b.y);
    return fromA ? Lerp(a, b, da / (da - db)) : Lerp(b, a, db / (db - da));
}
}  // namespace

// A convex polygon: a triangle cut by at most a handful of lines.
struct GeometryBatch::Polygon {
    static constexpr int kCapacity = 24;
    RenderVertex v[kCapacity];
    int count = 0;

    // Keeps the part where distance(v) >= 0.
    template <typename Distance>
    void ClipFrom(const Polygon& in, Distance distance) {
        count = 0;
        for (int i = 0; i < in.count; ++i) {
            const RenderVertex& a = in.v[i];
            const RenderVertex& b = in.v[(i + 1) % in.count];
            const float da = distance(a);
            const float db = distance(b);
            if (da >= 0.f && count < kCapacity) v[count++] = a;
            if ((da >= 0.f) != (db >= 0.f) && count < kCapacity) v[count++] = Cut(a, b, da, db);
        }
    }
};

void GeometryBatch::Begin(SDL_Renderer* renderer, SDL_Rect target) {
    m_renderer = renderer;
    m_texture = nullptr;
    m_blend = Blend::Alpha;
    m_textureWidth = 0.f;
    m_textureHeight = 0.f;
    m_left = static_cast<float>(target.x) - kGuard;
    m_top = static_cast<float>(target.y) - kGuard;
    m_right = static_cast<float>(target.x + target.w) + kGuard;
    m_bottom = static_cast<float>(target.y + target.h) + kGuard;
    m_vertices.clear();
    m_indices.clear();
    m_drawCalls = 0;
    m_triangles = 0;
}

void GeometryBatch::Use(SDL_Texture* texture, Blend blend) {
    if (texture == m_texture && blend == m_blend) return;
    Flush();
    m_texture = texture;
    m_blend = blend;
    m_textureWidth = 0.f;
    m_textureHeight = 0.f;
    int w = 0, h = 0;
    if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0) {
        m_textureWidth = static_cast<float>(w);
        m_textureHeight = static_cast<float>(h);
    }
}

float GeometryBatch::TexelReach(const RenderVertex& v, float du, float dv) const {
    return std::max(std::clamp(v.u - du, 0.f, 1.f) * m_textureWidth, std::clamp(v.v - dv, 0.f, 1.f) * m_textureHeight);
}

bool GeometryBatch::Overflows(float cross, float reach) const {
    return m_texture && static_cast<double>(cross) * reach >= kMaxAreaTexels;
}

void GeometryBatch::Flush() {
    if (m_indices.empty() || !m_renderer) {
        m_vertices.clear();
        m_indices.clear();
        return;
    }
    const SDL_BlendMode mode = m_blend == Blend::Additive ? SDL_BLENDMODE_ADD
                               : m_blend == Blend::Opaque ? SDL_BLENDMODE_NONE
                                                          : SDL_BLENDMODE_BLEND;
    if (m_texture)
        SDL_SetTextureBlendMode(m_texture, mode);
    else
        SDL_SetRenderDrawBlendMode(m_renderer, mode);
    SDL_RenderGeometry(m_renderer, m_texture, m_vertices.data(), static_cast<int>(m_vertices.size()), m_indices.data(),
                       static_cast<int>(m_indices.size()));
    ++m_drawCalls;
    m_triangles += static_cast<int>(m_indices.size() / 3);
    m_vertices.clear();
    m_indices.clear();
}

bool GeometryBatch::Inside(const RenderVertex& v) const {
    return v.x >= m_left && v.x <= m_right && v.y >= m_top && v.y <= m_bottom;
}

bool GeometryBatch::Outside(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c) const {
    return (a.x < m_left && b.x < m_left && c.x < m_left) || (a.x > m_right && b.x > m_right && c.x > m_right) ||
           (a.y < m_top && b.y < m_top && c.y < m_top) || (a.y > m_bottom && b.y > m_bottom && c.y > m_bottom);
}

void GeometryBatch::ClipToTarget(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c,
                                 Polygon& out) const {
    Polygon p;
    p.v[0] = a;
    p.v[1] = b;
    p.v[2] = c;
    p.count = 3;
    if (Inside(a) && Inside(b) && Inside(c)) {
        out = p;
        return;
    }
    Polygon q;
    q.ClipFrom(p, [&](const RenderVertex& v) { return v.x - m_left; });
    p.ClipFrom(q, [&](const RenderVertex& v) { return m_right - v.x; });
    q.ClipFrom(p, [&](const RenderVertex& v) { return v.y - m_top; });
    out.ClipFrom(q, [&](const RenderVertex& v) { return m_bottom - v.y; });
}

void GeometryBatch::PushVertex(const RenderVertex& v, float du, float dv) {
    SDL_Vertex s;
    // The software renderer truncates triangle corners to whole pixels, but draws an upright
    // textured quad as a rectangle copy, truncating its position and its size apart: pieces meeting
    // at a fractional coordinate then leave a one-pixel seam. Corners truncated here keep both
    // paths on the same pixel edges.
    s.position = SDL_FPoint{std::trunc(v.x), std::trunc(v.y)};
    s.color = SDL_Color{Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)};
    s.tex_coord = SDL_FPoint{std::clamp(v.u - du, 0.f, 1.f), std::clamp(v.v - dv, 0.f, 1.f)};
    m_vertices.push_back(s);
}

// Fans the polygon from the vertex nearest the texture origin and lists that vertex last in each
// triangle, which keeps the rasterizer's products small without changing any geometry. Only when
// that is not enough are the fan's triangles split.
void GeometryBatch::EmitPolygon(const Polygon& polygon, float du, float dv) {
    if (polygon.count < 3) return;
    int apex = 0;
    for (int i = 1; i < polygon.count; ++i)
        if (TexelReach(polygon.v[i], du, dv) < TexelReach(polygon.v[apex], du, dv)) apex = i;
    const float reach = TexelReach(polygon.v[apex], du, dv);
    bool overflows = false;
    for (int i = 1; i + 1 < polygon.count; ++i)
        overflows = overflows || Overflows(Cross(polygon.v[apex], polygon.v[(apex + i) % polygon.count],
                                                 polygon.v[(apex + i + 1) % polygon.count]),
                                           reach);
    if (overflows) {
        for (int i = 1; i + 1 < polygon.count; ++i)
            EmitSplit(polygon.v[(apex + i) % polygon.count], polygon.v[(apex + i + 1) % polygon.count],
                      polygon.v[apex], reach, du, dv, kMaxSplits);
        return;
    }
    const int base = static_cast<int>(m_vertices.size());
    for (int i = 0; i < polygon.count; ++i) PushVertex(polygon.v[(apex + i) % polygon.count], du, dv);
    for (int i = 1; i + 1 < polygon.count; ++i) {
        m_indices.push_back(base + i);
        m_indices.push_back(base + i + 1);
        m_indices.push_back(base);
    }
}

// Halves the triangle across the edge opposite the apex until the rasterizer's products fit.
// That edge is a border of the clipped polygon: mostly the guard band off screen, where the new
// vertex cannot leave a visible crack. The apex stays the third vertex of every piece.
void GeometryBatch::EmitSplit(const RenderVertex& b, const RenderVertex& c, const RenderVertex& apex, float reach,
                              float du, float dv, int depth) {
    if (depth > 0 && Overflows(Cross(apex, b, c), reach)) {
        const RenderVertex m = Cut(b, c, 1.f, -1.f);
        EmitSplit(b, m, apex, reach, du, dv, depth - 1);
        EmitSplit(m, c, apex, reach, du, dv, depth - 1);
        return;
    }
    const int base = static_cast<int>(m_vertices.size());
    PushVertex(b, du, dv);
    PushVertex(c, du, dv);
    PushVertex(apex, du, dv);
    for (int k = 0; k < 3; ++k) m_indices.push_back(base + k);
}

void GeometryBatch::AddTriangles(SDL_Texture* texture, Blend blend, const RenderVertex* vertices, int vertexCount,
                                 const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount < 3) return;
    Use(texture, blend);
    const int base = static_cast<int>(m_vertices.size());
    for (int i = 0; i < vertexCount; ++i) PushVertex(vertices[i], 0.f, 0.f);
    Polygon clipped;
    for (int t = 0; t + 2 < indexCount; t += 3) {
        const int i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
        const RenderVertex &a = vertices[i0], &b = vertices[i1], &c = vertices[i2];
        if (Outside(a, b, c)) continue;
        if (Inside(a) && Inside(b) && Inside(c)) {
            // The vertex nearest the texture origin goes last (see EmitPolygon).
            const float ra = TexelReach(a, 0.f, 0.f), rb = TexelReach(b, 0.f, 0.f), rc = TexelReach(c, 0.f, 0.f);
            const int first = ra <= rb && ra <= rc ? 1 : rb <= rc ? 2 : 0;
            const int order[3] = {i0, i1, i2};
            if (!Overflows(Cross(a, b, c), std::min({ra, rb, rc}))) {
                for (int k = 0; k < 3; ++k) m_indices.push_back(base + order[(first + k) % 3]);
                continue;
            }
        }
        ClipToTarget(a, b, c, clipped);
        EmitPolygon(clipped, 0.f, 0.f);
    }
}

void GeometryBatch::EmitTiled(const Polygon& polygon) {
    if (polygon.count < 3) return;
    float minU = polygon.v[0].u, maxU = minU, minV = polygon.v[0].v, maxV = minV;
    for (int i = 1; i < polygon.count; ++i) {
        minU = std::min(minU, polygon.v[i].u);
        maxU = std::max(maxU, polygon.v[i].u);
        minV = std::min(minV, polygon.v[i].v);
        maxV = std::max(maxV, polygon.v[i].v);
    }
    const int u0 = static_cast<int>(std::floor(minU));
    const int v0 = static_cast<int>(std::floor(minV));
    const int u1 = std::max(u0, static_cast<int>(std::ceil(maxU)) - 1);
    const int v1 = std::max(v0, static_cast<int>(std::ceil(maxV)) - 1);
    if ((u1 == u0 && v1 == v0) || static_cast<long>(u1 - u0 + 1) * (v1 - v0 + 1) > kMaxTiles) {
        EmitPolygon(polygon, static_cast<float>(u0), static_cast<float>(v0));
        return;
    }
    Polygon left, strip, low, cell;
    for (int iu = u0; iu <= u1; ++iu) {
        const float lo = static_cast<float>(iu);
        left.ClipFrom(polygon, [&](const RenderVertex& v) { return v.u - lo; });
        strip.ClipFrom(left, [&](const RenderVertex& v) { return lo + 1.f - v.u; });
        if (strip.count < 3) continue;
        for (int iv = v0; iv <= v1; ++iv) {
            const float top = static_cast<float>(iv);
            low.ClipFrom(strip, [&](const RenderVertex& v) { return v.v - top; });
            cell.ClipFrom(low, [&](const RenderVertex& v) { return top + 1.f - v.v; });
            EmitPolygon(cell, lo, top);
        }
    }
}

void GeometryBatch::AddRepeatingTriangles(SDL_Texture* texture, Blend blend, const RenderVertex* vertices,
                                          int vertexCount, const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount < 3) return;
    Use(texture, blend);
    Polygon clipped;
    for (int t = 0; t + 2 < indexCount; t += 3) {
        const int i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
        const RenderVertex &a = vertices[i0], &b = vertices[i1], &c = vertices[i2];
        if (Outside(a, b, c)) continue;
        ClipToTarget(a, b, c, clipped);
        EmitTiled(clipped);
    }
}

}  // namespace engine
