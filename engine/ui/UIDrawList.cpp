#include "engine/ui/UIDrawList.h"

#include <algorithm>


namespace engine {

namespace {
Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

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

void UIDrawList::Add(SDL_Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    const bool extend =
        !m_batches.empty() && m_batches.back().texture == texture && SameClip(m_batches.back().clip, m_clip);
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
        if (b.texture) SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, b.texture, m_vertices.data(), static_cast<int>(m_vertices.size()),
                           m_indices.data() + b.firstIndex, b.indexCount);
    }
    SDL_RenderSetClipRect(renderer, outerClipped ? &outer : nullptr);
}

}  // namespace engine
