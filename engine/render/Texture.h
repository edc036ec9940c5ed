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
// remade after the display changes; for an image from a file it is made at the size the output
// draws it (the images are authored for the reference screen), so a small window holds small
// copies. Sizes (width, height, sprite rectangles) stay those of the image. An image announced as
// arriving later (LateFiles) has its announced size until it arrives; asking for its pixels
// before then asks the frame loop to wait.
class Texture {
public:
    // Opens an image: a PNG's size is read from its header now, its pixels on first use; other
    // formats SDL_image reads are decoded now. Returns null and logs the path on failure.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // Takes ownership of the surface. A texture that need not outlive its renderer (a cached
    // line of text, made again when missing) may give up its pixels once the renderer holds
    // them: `keepPixels` false.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name, bool keepPixels = true);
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
    // The renderer's copy, created on demand; null while no display is open. `drawnScale` is
    // how many output pixels the caller draws per image pixel: an image from a file keeps a
    // copy at the output's scale of the reference screen, or whole once drawn larger than that.
    SDL_Texture* sdlTexture(float drawnScale = 1.f) const;
    // Output pixels per image pixel of a triangle drawn at output positions (x, y) with
    // texture coordinates (u, v) in [0, 1]; 0 for a degenerate one.
    float DrawnScale(const float xy[6], const float uv[6]) const;

    // Loaded from a file, so its pixels can be freed and decoded again.
    bool reloadable() const { return !m_path.empty(); }
    // The renderer generation (Display::generation) whose copy the texture holds, -1 for none.
    int generation() const { return m_texture ? m_generation : -1; }
    // Pixels held now, on the CPU side or in the renderer.
    bool resident() const { return m_surface || m_texture; }
    // Frees the pixels of a reloadable texture (nothing for one made in code).
    void Release() const;
    // Frees the CPU copy of a reloadable texture whose renderer copy exists, or of one that held
    // no pixels before (`hadPixels` false): after reading the pixels for a derived image.
    void ReleasePixels(bool hadPixels = true) const;
    // The real time (Time::realtimeSinceStartup) of the last request for the renderer's copy.
    double lastUse() const { return m_lastUse; }

    // Bytes of pixels held by all textures (4 per pixel per copy, CPU side and renderer).
    static size_t residentBytes();
    // Releases every reloadable texture that has not been drawn for `idleSeconds` of real time.
    static void ReleaseIdle(double idleSeconds);
    // A renderer copy given up during a frame (a texture freed, released or made again) may
    // still be named by a draw list of that frame, so it is destroyed here, when the next
    // frame's drawing starts.
    static void DestroyRetired();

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
    mutable long m_textureBytes = 0;     // of the renderer's copy
    mutable float m_textureScale = 1.f;  // of the renderer's copy against the image
    mutable double m_lastUse = 0.0;
    mutable bool m_decodeFailed = false;
    bool m_keepPixels = true;
};

}  // namespace engine
