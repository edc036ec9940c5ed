#pragma once
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

namespace engine {

// Nine-slice borders in texture pixels.
struct SpriteBorder {
    float left = 0.f;
    float bottom = 0.f;
    float right = 0.f;
    float top = 0.f;
    bool IsZero() const { return left == 0.f && bottom == 0.f && right == 0.f && top == 0.f; }
};

// A rectangle of a texture with a pivot (0..1 from the bottom left of the rectangle) and a scale
// (pixels per world unit). The pivot is the point that sits on the renderer's transform origin.
class Sprite {
public:
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, SDL_Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.f, SpriteBorder border = {});
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.f);

    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    const SDL_Rect& rect() const { return m_rect; }
    Vector2 pivot() const { return m_pivot; }
    float pixelsPerUnit() const { return m_pixelsPerUnit; }
    const SpriteBorder& border() const { return m_border; }
    // Size in world units.
    Vector2 size() const { return {m_rect.w / m_pixelsPerUnit, m_rect.h / m_pixelsPerUnit}; }

    std::string name;

private:
    std::shared_ptr<Texture> m_texture;
    SDL_Rect m_rect{};
    Vector2 m_pivot{0.5f, 0.5f};
    float m_pixelsPerUnit = 100.f;
    SpriteBorder m_border;
};

}  // namespace engine
