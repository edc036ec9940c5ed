#pragma once
#include <memory>
#include <string>

#include <SDL.h>

namespace engine {

// An image in memory. The pixels stay on the CPU side so a texture can be loaded before the
// display opens (or with no display at all) and survives a reopened renderer; the renderer's
// copy is made on first use and remade after the display changes.
class Texture {
public:
    // Loads a PNG (or any format SDL_image reads). Returns null and logs the path on failure.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // Takes ownership of the surface.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name);
    // A width x height texture of one colour (RGBA bytes), for tests and untextured fallbacks.
    static std::shared_ptr<Texture> Solid(int width, int height, SDL_Color color, std::string name = "solid");

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return m_surface ? m_surface->w : 0; }
    int height() const { return m_surface ? m_surface->h : 0; }
    const std::string& name() const { return m_name; }
    SDL_Surface* surface() const { return m_surface; }
    // The renderer's copy, created on demand; null while no display is open.
    SDL_Texture* sdlTexture() const;

private:
    Texture(SDL_Surface* surface, std::string name) : m_surface(surface), m_name(std::move(name)) {}

    SDL_Surface* m_surface;
    std::string m_name;
    mutable SDL_Texture* m_texture = nullptr;
    mutable int m_generation = -1;
};

}  // namespace engine
