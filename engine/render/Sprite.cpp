/*
 * Builds sprites over a shared texture, giving null instead of a sprite when the texture is
 * missing or the rectangle is empty.
 */
#include "engine/render/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, SDL_Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, SpriteBorder border) {
    if (!texture || rect.w <= 0 || rect.h <= 0) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = texture->name();
    sprite->m_texture = std::move(texture);
    sprite->m_rect = rect;
    sprite->m_pivot = pivot;
    // size() divides by this scale, so zero and negative values fall back to 100.
    sprite->m_pixelsPerUnit = pixelsPerUnit > 0.f ? pixelsPerUnit : 100.f;
    sprite->m_border = border;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vector2 pivot, float pixelsPerUnit) {
    if (!texture) return nullptr;
    // Reads the size first, because the move below empties the pointer.
    const SDL_Rect rect{0, 0, texture->width(), texture->height()};
    return Create(std::move(texture), rect, pivot, pixelsPerUnit);
}

}  // namespace engine
