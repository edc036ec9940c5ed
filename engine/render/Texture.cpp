#include "engine/render/Texture.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/LateFiles.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Display.h"

namespace engine {

namespace {
// Reloadable textures, for the idle sweep.
std::unordered_set<const Texture*>& Reloadable() {
    // Never destroyed, so textures that die during program exit can still remove themselves.
    static auto* set = new std::unordered_set<const Texture*>();
    return *set;
}
long s_residentBytes = 0;

// Renderer copies of textures that went during a frame, with their renderer's generation: a
// draw list built earlier in the frame may still name them, so they are destroyed when the next
// frame's drawing starts.
std::vector<std::pair<SDL_Texture*, int>>& Retired() {
    static auto* retired = new std::vector<std::pair<SDL_Texture*, int>>();
    return *retired;
}
void Retire(SDL_Texture* texture, int generation) {
    if (texture && Display::isOpen() && generation == Display::generation())
        Retired().emplace_back(texture, generation);
}

long Bytes(int w, int h) { return 4L * w * h; }

// The size in a PNG's header (signature, then the IHDR chunk). False when the file cannot be
// opened or is no PNG.
bool ReadPngSize(const std::string& path, int& width, int& height) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // The width starts at byte 16 and the height at byte 20, so 24 bytes are enough.
    std::array<unsigned char, 24> h{};
    const bool read = std::fread(h.data(), 1, h.size(), f) == h.size();
    std::fclose(f);
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!read || !std::equal(kSignature, kSignature + 8, h.begin()) || h[12] != 'I' || h[13] != 'H' || h[14] != 'D' ||
        h[15] != 'R')
        return false;
    auto be32 = [&](size_t at) {
        // PNG stores the high byte first: 0, 0, 1, 0 reads as 256. The casts come before the
        // shifts so that a high byte of 128 or more does not shift into the sign bit of an int.
        return (static_cast<unsigned long>(h[at]) << 24) | (static_cast<unsigned long>(h[at + 1]) << 16) |
               (static_cast<unsigned long>(h[at + 2]) << 8) | h[at + 3];
    };
    const unsigned long w = be32(16), hgt = be32(20);
    // Load answers a refused size by decoding the file at once.
    if (w == 0 || hgt == 0 || w > 16384 || hgt > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(hgt);
    return true;
}

// One pixel layout for every texture keeps alpha handling and pixel tests uniform.
SDL_Surface* ToArgb(SDL_Surface* surface, const std::string& name) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // The source surface is consumed even when conversion fails, so callers must not free it
    // again.
    SDL_FreeSurface(surface);
    if (!argb) Log::Error(Log::Str("texture: cannot convert ", name, ": ", SDL_GetError()));
    return argb;
}
}  // namespace

Texture::Texture(SDL_Surface* surface, std::string name)
    : m_name(std::move(name)),
      m_width(surface ? surface->w : 0),
      m_height(surface ? surface->h : 0),
      m_surface(surface) {
    if (m_surface) Account(Bytes(m_width, m_height));
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    int w = 0, h = 0;
    // An image that arrives later is announced with its size; its pixels wait for it.
    if (ReadPngSize(path, w, h) || (LateFiles::IsPending(path) && LateFiles::ImageSize(path, w, h))) {
        std::shared_ptr<Texture> t(new Texture(nullptr, path));
        t->m_path = path;
        t->m_width = w;
        t->m_height = h;
        Reloadable().insert(t.get());
        return t;
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::Error(Log::Str("texture: cannot load ", path, ": ", IMG_GetError()));
        return nullptr;
    }
    std::shared_ptr<Texture> t = FromSurface(loaded, path);
    if (t) {
        t->m_path = path;
        Reloadable().insert(t.get());
    }
    return t;
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name, bool keepPixels) {
    if (!surface) return nullptr;
    SDL_Surface* argb = ToArgb(surface, name);
    if (!argb) return nullptr;
    std::shared_ptr<Texture> t(new Texture(argb, std::move(name)));
    t->m_keepPixels = keepPixels;
    return t;
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, SDL_Color color, std::string name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, color.r, color.g, color.b, color.a));
    return std::shared_ptr<Texture>(new Texture(s, std::move(name)));
}

Texture::~Texture() {
    if (reloadable()) Reloadable().erase(this);
    Release();
    // A texture of an older renderer was freed with that renderer.
    if (m_texture) Retire(m_texture, m_generation);
    if (m_texture) Account(-m_textureBytes);
    if (m_surface) {
        SDL_FreeSurface(m_surface);
        Account(-Bytes(m_width, m_height));
    }
}

void Texture::Account(long bytes) const { s_residentBytes += bytes; }

size_t Texture::residentBytes() { return static_cast<size_t>(std::max(0L, s_residentBytes)); }

bool Texture::Decode() const {
    if (m_surface) return true;
    if (!reloadable() || m_decodeFailed) return false;
    if (LateFiles::IsPending(m_path)) {
        // Not failed: the file is on its way, and the frame loop waits for it.
        LateFiles::Want(m_path);
        return false;
    }
    SDL_Surface* loaded = IMG_Load(m_path.c_str());
    SDL_Surface* argb = loaded ? ToArgb(loaded, m_name) : nullptr;
    if (!argb) {
        // Logged once: the file went bad after the start.
        if (!loaded) Log::Error(Log::Str("texture: cannot load ", m_path, ": ", IMG_GetError()));
        m_decodeFailed = true;
        return false;
    }
    if (argb->w != m_width || argb->h != m_height) {
        Log::Error(Log::Str("texture: ", m_path, " changed size since the start"));
        SDL_FreeSurface(argb);
        m_decodeFailed = true;
        return false;
    }
    m_surface = argb;
    Account(Bytes(m_width, m_height));
    return true;
}

SDL_Surface* Texture::surface() const { return Decode() ? m_surface : nullptr; }

namespace {
// Images from files are authored for the reference screen; smaller than this on both sides they
// are kept whole.
constexpr int kScaledMinSide = 64;

// The renderer's copy of a reference-sized image at the output's scale, so a small window keeps
// a small copy; null when the image goes up whole.
SDL_Surface* DrawnSize(SDL_Surface* full, float scale) {
    if (scale >= 0.99f || (full->w < kScaledMinSide && full->h < kScaledMinSide)) return nullptr;
    const int w = std::max(1, static_cast<int>(std::ceil(static_cast<float>(full->w) * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(static_cast<float>(full->h) * scale)));
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, full->format->format);
    if (!small) return nullptr;
    if (SDL_SoftStretchLinear(full, nullptr, small, nullptr) != 0) {
        SDL_FreeSurface(small);
        return nullptr;
    }
    return small;
}
}  // namespace

float Texture::DrawnScale(const float xy[6], const float uv[6]) const {
    const float screen = std::fabs((xy[2] - xy[0]) * (xy[5] - xy[1]) - (xy[3] - xy[1]) * (xy[4] - xy[0]));
    const float texels = std::fabs((uv[2] - uv[0]) * (uv[5] - uv[1]) - (uv[3] - uv[1]) * (uv[4] - uv[0])) *
                         static_cast<float>(m_width) * static_cast<float>(m_height);
    return texels > 1e-6f ? std::sqrt(screen / texels) : 0.f;
}

SDL_Texture* Texture::sdlTexture(float drawnScale) const {
    if (!Display::isOpen()) return nullptr;
    m_lastUse = Time::realtimeAsDouble();
    // The output's scale of the reference screen, or whole when drawn larger; a copy made
    // smaller than asked for now is made again, sharper.
    float scale = 1.f;
    if (reloadable()) {
        scale = std::min(1.f, Display::referenceScale());
        if (drawnScale > scale * 1.01f) scale = 1.f;
    }
    const bool tooSmall = m_texture && m_textureScale < scale * 0.99f;
    if (m_texture && m_generation == Display::generation() && !tooSmall) return m_texture;
    if (m_texture) {
        // Made by an older renderer, which freed it, or too small for this one.
        Retire(m_texture, m_generation);
        m_texture = nullptr;
        Account(-m_textureBytes);
        m_textureBytes = 0;
    }
    // An image going up smaller is shrunk straight from the file's pixels, with no full-size
    // copy in the engine's layout on the way.
    SDL_Surface* drawn = nullptr;
    if (reloadable() && !m_surface && !m_decodeFailed && scale < 0.99f && !LateFiles::IsPending(m_path)) {
        SDL_Surface* loaded = IMG_Load(m_path.c_str());
        if (loaded && loaded->w == m_width && loaded->h == m_height && loaded->format->BytesPerPixel == 4)
            if (SDL_Surface* small = DrawnSize(loaded, scale)) drawn = ToArgb(small, m_name);
        if (loaded) SDL_FreeSurface(loaded);
    }
    if (!drawn) {
        if (!Decode()) return nullptr;
        drawn = reloadable() ? DrawnSize(m_surface, scale) : nullptr;
    }
    SDL_Surface* source = drawn ? drawn : m_surface;
    m_texture = SDL_CreateTextureFromSurface(Display::renderer(), source);
    m_generation = Display::generation();
    m_textureScale = drawn ? scale : 1.f;
    const long bytes = Bytes(source->w, source->h);
    if (drawn) SDL_FreeSurface(drawn);
    if (!m_texture) {
        Log::Error(Log::Str("texture: cannot upload ", m_name, ": ", SDL_GetError()));
        return nullptr;
    }
    m_textureBytes = bytes;
    Account(m_textureBytes);
    SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_BLEND);
    // The renderer holds the pixels now; the file gives them back if they are needed again.
    if (m_surface && (reloadable() || !m_keepPixels)) {
        SDL_FreeSurface(m_surface);
        m_surface = nullptr;
        Account(-Bytes(m_width, m_height));
    }
    return m_texture;
}

void Texture::Release() const {
    if (!reloadable()) return;
    if (m_texture) {
        Retire(m_texture, m_generation);
        m_texture = nullptr;
        Account(-m_textureBytes);
        m_textureBytes = 0;
    }
    if (m_surface) {
        SDL_FreeSurface(m_surface);
        m_surface = nullptr;
        Account(-Bytes(m_width, m_height));
    }
}

void Texture::ReleasePixels(bool hadPixels) const {
    if (!reloadable() || !m_surface) return;
    if (!m_texture && hadPixels) return;  // the pixels were there for the renderer's copy to come
    if (!m_texture) {
        Release();
        return;
    }
    SDL_FreeSurface(m_surface);
    m_surface = nullptr;
    Account(-Bytes(m_width, m_height));
}

void Texture::DestroyRetired() {
    // Those of an older renderer (or of a closed one) went with it.
    for (const auto& [texture, generation] : Retired())
        if (Display::isOpen() && generation == Display::generation()) SDL_DestroyTexture(texture);
    Retired().clear();
}

void Texture::ReleaseIdle(double idleSeconds) {
    const double now = Time::realtimeAsDouble();
    // Release leaves the set itself unchanged, so it can be called while iterating.
    for (const Texture* t : Reloadable())
        if (t->resident() && now - t->m_lastUse > idleSeconds) t->Release();
}

}  // namespace engine
