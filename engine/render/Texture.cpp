#include "engine/render/Texture.h"

#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/Display.h"

namespace engine {

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::Error(Log::Str("texture: cannot load ", path, ": ", IMG_GetError()));
        return nullptr;
    }
    return FromSurface(loaded, path);
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
    if (!surface) return nullptr;
    // One pixel layout for every texture keeps alpha handling and pixel tests uniform.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
        Log::Error(Log::Str("texture: cannot convert ", name, ": ", SDL_GetError()));
        return nullptr;
    }
    return std::shared_ptr<Texture>(new Texture(rgba, std::move(name)));
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, SDL_Color color, std::string name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, color.r, color.g, color.b, color.a));
    return std::shared_ptr<Texture>(new Texture(s, std::move(name)));
}

Texture::~Texture() {
    // A texture of an older renderer was freed with that renderer.
    if (m_texture && m_generation == Display::generation() && Display::isOpen()) SDL_DestroyTexture(m_texture);
    if (m_surface) SDL_FreeSurface(m_surface);
}

SDL_Texture* Texture::sdlTexture() const {
    if (!Display::isOpen() || !m_surface) return nullptr;
    if (m_texture && m_generation == Display::generation()) return m_texture;
    m_texture = SDL_CreateTextureFromSurface(Display::renderer(), m_surface);
    m_generation = Display::generation();
    if (!m_texture) {
        Log::Error(Log::Str("texture: cannot upload ", m_name, ": ", SDL_GetError()));
        return nullptr;
    }
    SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_BLEND);
    return m_texture;
}

}  // namespace engine
