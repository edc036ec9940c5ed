#pragma once
#include <SDL.h>

#include <array>
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/ui/Rect.h"

namespace engine {

// The triangles of one canvas for one frame, in screen pixels, grouped into batches that share
// a texture and a clip rectangle so that a screen costs few SDL_RenderGeometry calls.
class UIDrawList {
public:
    struct Vertex {
        Vector2 position;  // screen pixels
        Vector2 uv;
        Color color;
    };

    void Clear();
    void SetClip(std::optional<SDL_Rect> clip) { m_clip = clip; }
    std::optional<SDL_Rect> clip() const { return m_clip; }
    // A null texture draws plain colour.
    void Add(SDL_Texture* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    void AddQuad(SDL_Texture* texture, const std::array<Vertex, 4>& quad);

    void Flush(SDL_Renderer* renderer);

    int batchCount() const { return static_cast<int>(m_batches.size()); }
    int rectCount() const;
    int vertexCount() const { return static_cast<int>(m_vertices.size()); }
    const std::vector<SDL_Vertex>& vertices() const { return m_vertices; }

private:
    // Triangles, or one axis-aligned rectangle of one colour, which renderers copy much faster
    // (the software renderer blits it instead of rasterizing two triangles).
    struct Batch {
        SDL_Texture* texture = nullptr;
        std::optional<SDL_Rect> clip;
        int firstIndex = 0;
        int indexCount = 0;
        bool isRect = false;
        SDL_FRect dst{};
        Vector2 uvLo, uvHi;
        SDL_Color color{};
    };
    bool TryAddRect(SDL_Texture* texture, const Vertex* quad);
    // Whether a batch of triangles reaches outside `area` or is large enough to overflow the
    // software rasterizer; such a batch is cut to the area first (FlushCut).
    bool NeedsCutting(const Batch& b, const SDL_Rect& area) const;
    void FlushCut(SDL_Renderer* renderer, const Batch& b, const SDL_Rect& area) const;
    void FlushRect(SDL_Renderer* renderer, const Batch& b);

    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    std::vector<Batch> m_batches;
    std::optional<SDL_Rect> m_clip;
};

}  // namespace engine
