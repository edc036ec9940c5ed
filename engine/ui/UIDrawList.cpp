#include "engine/ui/UIDrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GeometryBatch.h"

namespace engine {

namespace {
Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// The software rasterizer's 32-bit setup overflows on a triangle that is both large and finely
// textured (crosses of a few thousand pixels read outside the texture and crash). Past this
// product of the doubled area in pixels and the texture's size, or with a corner off the drawn
// area, a batch is drawn through GeometryBatch, which cuts it to that area and splits what is
// still too large. Ordinary interface pieces stay far below it and are drawn as they are.
constexpr double kSafeAreaTexels = static_cast<double>(1 << 28);

bool SameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
}
}  // namespace

void UIDrawList::Clear() {
    m_vertices.clear();
    m_indices.clear();
    m_batches.clear();
    m_clip.reset();
}

bool UIDrawList::TryAddRect(SDL_Texture* texture, const Vertex* q) {
    // Corners in the order lower-left, upper-left, upper-right, lower-right of an unrotated quad.
    const bool aligned = q[0].position.x == q[1].position.x && q[2].position.x == q[3].position.x &&
                         q[1].position.y == q[2].position.y && q[0].position.y == q[3].position.y &&
                         q[0].position.x < q[2].position.x && q[1].position.y < q[0].position.y;
    const bool uvAligned = q[0].uv.x == q[1].uv.x && q[2].uv.x == q[3].uv.x && q[1].uv.y == q[2].uv.y &&
                           q[0].uv.y == q[3].uv.y && q[0].uv.x <= q[2].uv.x && q[1].uv.y <= q[0].uv.y;
    const bool flat = q[0].color == q[1].color && q[0].color == q[2].color && q[0].color == q[3].color;
    if (!aligned || !uvAligned || !flat) return false;
    Batch b;
    b.texture = texture;
    b.clip = m_clip;
    b.isRect = true;
    // The software renderer truncates a copy's position and size apart, so two rectangles meeting at
    // a fractional edge could leave a pixel row between them. Edges rounded here to whole pixels
    // are the same for both neighbours and survive that truncation unchanged.
    const float x0 = std::round(q[1].position.x), y0 = std::round(q[1].position.y);
    const float x1 = std::round(q[2].position.x), y1 = std::round(q[0].position.y);
    if (x1 <= x0 || y1 <= y0) return true;  // covers no pixel
    b.dst = {x0, y0, x1 - x0, y1 - y0};
    b.uvLo = q[1].uv;
    b.uvHi = q[3].uv;
    b.color = {Byte(q[0].color.r), Byte(q[0].color.g), Byte(q[0].color.b), Byte(q[0].color.a)};
    m_batches.push_back(b);
    return true;
}

int UIDrawList::rectCount() const {
    int n = 0;
    for (const Batch& b : m_batches) n += b.isRect ? 1 : 0;
    return n;
}

void UIDrawList::FlushRect(SDL_Renderer* renderer, const Batch& b) {
    if (!b.texture) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, b.color.r, b.color.g, b.color.b, b.color.a);
        SDL_RenderFillRectF(renderer, &b.dst);
        return;
    }
    int w = 0, h = 0;
    SDL_QueryTexture(b.texture, nullptr, nullptr, &w, &h);
    const SDL_Rect src{static_cast<int>(std::lround(b.uvLo.x * w)), static_cast<int>(std::lround(b.uvLo.y * h)),
                       static_cast<int>(std::lround((b.uvHi.x - b.uvLo.x) * w)),
                       static_cast<int>(std::lround((b.uvHi.y - b.uvLo.y) * h))};
    if (src.w <= 0 || src.h <= 0) return;
    SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(b.texture, b.color.r, b.color.g, b.color.b);
    SDL_SetTextureAlphaMod(b.texture, b.color.a);
    SDL_RenderCopyF(renderer, b.texture, &src, &b.dst);
    SDL_SetTextureColorMod(b.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(b.texture, 255);
}

void UIDrawList::Add(SDL_Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    const bool quads = vertexCount % 4 == 0 && indexCount == vertexCount / 4 * 6 &&
                       std::equal(kQuad, kQuad + 6, indices);
    if (quads && vertexCount == 4 && TryAddRect(texture, vertices)) return;
    if (quads && vertexCount > 4) {  // a nine-slice: each piece on its own
        for (int q = 0; q < vertexCount / 4; ++q) Add(texture, vertices + 4 * q, 4, kQuad, 6);
        return;
    }
    const bool extend = !m_batches.empty() && !m_batches.back().isRect && m_batches.back().texture == texture &&
                        SameClip(m_batches.back().clip, m_clip);
    if (!extend) m_batches.push_back({texture, m_clip, static_cast<int>(m_indices.size()), 0});
    const int base = static_cast<int>(m_vertices.size());
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        m_vertices.push_back({{v.position.x, v.position.y},
                              {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)},
                              {v.uv.x, v.uv.y}});
    }
    for (int i = 0; i < indexCount; ++i) m_indices.push_back(base + indices[i]);
    m_batches.back().indexCount += indexCount;
}

void UIDrawList::AddQuad(SDL_Texture* texture, const std::array<Vertex, 4>& quad) {
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    Add(texture, quad.data(), 4, kIndices, 6);
}

bool UIDrawList::NeedsCutting(const Batch& b, const SDL_Rect& area) const {
    int w = 0, h = 0;
    if (b.texture) SDL_QueryTexture(b.texture, nullptr, nullptr, &w, &h);
    const double texels = std::max(w, h);
    const float left = static_cast<float>(area.x), top = static_cast<float>(area.y);
    const float right = left + static_cast<float>(area.w), bottom = top + static_cast<float>(area.h);
    for (int t = 0; t + 2 < b.indexCount; t += 3) {
        const SDL_FPoint* p[3];
        for (int k = 0; k < 3; ++k) {
            p[k] = &m_vertices[static_cast<size_t>(m_indices[static_cast<size_t>(b.firstIndex + t + k)])].position;
            if (!(p[k]->x >= left && p[k]->x <= right && p[k]->y >= top && p[k]->y <= bottom)) return true;
        }
        const double cross = std::fabs(static_cast<double>(p[1]->x - p[0]->x) * (p[2]->y - p[0]->y) -
                                       static_cast<double>(p[1]->y - p[0]->y) * (p[2]->x - p[0]->x));
        if (cross * texels >= kSafeAreaTexels) return true;
    }
    return false;
}

void UIDrawList::FlushCut(SDL_Renderer* renderer, const Batch& b, const SDL_Rect& area) const {
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
    vertices.reserve(static_cast<size_t>(b.indexCount));
    indices.reserve(static_cast<size_t>(b.indexCount));
    for (int k = 0; k < b.indexCount; ++k) {
        const SDL_Vertex& v = m_vertices[static_cast<size_t>(m_indices[static_cast<size_t>(b.firstIndex + k)])];
        vertices.push_back({v.position.x, v.position.y,
                            Color(v.color.r / 255.f, v.color.g / 255.f, v.color.b / 255.f, v.color.a / 255.f),
                            v.tex_coord.x, v.tex_coord.y});
        indices.push_back(k);
    }
    GeometryBatch batch;
    batch.Begin(renderer, area);
    batch.AddTriangles(b.texture, GeometryBatch::Blend::Alpha, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
    batch.End();
}

void UIDrawList::Flush(SDL_Renderer* renderer) {
    if (!renderer) return;
    // Masks clip inside whatever clip the caller set (the letterboxed screen).
    const bool outerClipped = SDL_RenderIsClipEnabled(renderer);
    SDL_Rect outer{};
    SDL_RenderGetClipRect(renderer, &outer);
    for (const Batch& b : m_batches) {
        if (b.clip) {
            SDL_Rect clip = *b.clip;
            if (outerClipped && !SDL_IntersectRect(&clip, &outer, &clip)) continue;
            SDL_RenderSetClipRect(renderer, &clip);
        } else {
            SDL_RenderSetClipRect(renderer, outerClipped ? &outer : nullptr);
        }
        if (b.isRect) {
            FlushRect(renderer, b);
            continue;
        }
        SDL_Rect area{};
        if (b.clip || outerClipped) {
            SDL_RenderGetClipRect(renderer, &area);
        } else {
            SDL_RenderGetViewport(renderer, &area);
            area.x = area.y = 0;
        }
        if (NeedsCutting(b, area)) {
            FlushCut(renderer, b, area);
            continue;
        }
        if (b.texture) SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, b.texture, m_vertices.data(), static_cast<int>(m_vertices.size()),
                           m_indices.data() + b.firstIndex, b.indexCount);
    }
    SDL_RenderSetClipRect(renderer, outerClipped ? &outer : nullptr);
}

}  // namespace engine
