#pragma once
#include <SDL.h>

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

// An image. A texture made in code keeps its pixels on the CPU side, so it can exist before the
// display opens (or with no display at all) and survives a reopened renderer. A texture loaded
// from a file knows its size from the file's header and decodes its pixels on first use; once
// the renderer holds a copy, the CPU copy is dropped, and `Release` (or an idle sweep) frees
// both, to be decoded again when next drawn. The renderer's copy is made on first use and
// remade after the display changes. An image announced as arriving later (LateFiles) has its
// announced size until it arrives; asking for its pixels before then asks the frame loop to wait.
class Texture {
public:
    // Opens an image: a PNG's size is read from its header now, its pixels on first use; other
    // formats SDL_image reads are decoded now. Returns null and logs the path on failure.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // Takes ownership of the surface.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name);
    // A width x height texture of one colour (RGBA bytes), for tests and untextured fallbacks.
    static std::shared_ptr<Texture> Solid(int width, int height, SDL_Color color, std::string name = "solid");

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::string& name() const { return m_name; }
    // The pixels (ARGB8888), decoded again if released; null when the file cannot be decoded.
    SDL_Surface* surface() const;
    // The renderer's copy, created on demand; null while no display is open.
    SDL_Texture* sdlTexture() const;

    // Loaded from a file, so its pixels can be freed and decoded again.
    bool reloadable() const { return !m_path.empty(); }
    // Pixels held now, on the CPU side or in the renderer.
    bool resident() const { return m_surface || m_texture; }
    // Frees the pixels of a reloadable texture (nothing for one made in code).
    void Release() const;
    // The real time (Time::realtimeSinceStartup) of the last request for the renderer's copy.
    double lastUse() const { return m_lastUse; }

    // Bytes of pixels held by all textures (4 per pixel per copy, CPU side and renderer).
    static size_t residentBytes();
    // Releases every reloadable texture that has not been drawn for `idleSeconds` of real time.
    static void ReleaseIdle(double idleSeconds);

private:
    Texture(SDL_Surface* surface, std::string name);
    bool Decode() const;
    void Account(long bytes) const;

    std::string m_path;  // empty for a texture made in code
    std::string m_name;
    int m_width = 0;
    int m_height = 0;
    mutable SDL_Surface* m_surface = nullptr;
    mutable SDL_Texture* m_texture = nullptr;
    mutable int m_generation = -1;
    mutable double m_lastUse = 0.0;
    mutable bool m_decodeFailed = false;
};

}  // namespace engine
