#include "engine/render/Texture.h"

#include <SDL_image.h>

#include <array>
#include <cstdio>
#include <unordered_set>

#include "engine/core/LateFiles.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Display.h"

namespace engine {

namespace {
// Reloadable textures, for the idle sweep.
std::unordered_set<const Texture*>& Reloadable() {
    static auto* set = new std::unordered_set<const Texture*>();
    return *set;
}
long s_residentBytes = 0;

long Bytes(int w, int h) { return 4L * w * h; }

// The size in a PNG's header (signature, then the IHDR chunk). False when the file cannot be
// opened or is no PNG.
bool ReadPngSize(const std::string& path, int& width, int& height) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::array<unsigned char, 24> h{};
    const bool read = std::fread(h.data(), 1, h.size(), f) == h.size();
    std::fclose(f);
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!read || !std::equal(kSignature, kSignature + 8, h.begin()) || h[12] != 'I' || h[13] != 'H' || h[14] != 'D' ||
        h[15] != 'R')
        return false;
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned long>(h[at]) << 24) | (static_cast<unsigned long>(h[at + 1]) << 16) |
               (static_cast<unsigned long>(h[at + 2]) << 8) | h[at + 3];
    };
    const unsigned long w = be32(16), hgt = be32(20);
    if (w == 0 || hgt == 0 || w > 16384 || hgt > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(hgt);
    return true;
}

// One pixel layout for every texture keeps alpha handling and pixel tests uniform.
SDL_Surface* ToArgb(SDL_Surface* surface, const std::string& name) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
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

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
    if (!surface) return nullptr;
    SDL_Surface* argb = ToArgb(surface, name);
    if (!argb) return nullptr;
    return std::shared_ptr<Texture>(new Texture(argb, std::move(name)));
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
    if (m_texture && m_generation == Display::generation() && Display::isOpen()) SDL_DestroyTexture(m_texture);
    if (m_texture) Account(-Bytes(m_width, m_height));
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

SDL_Texture* Texture::sdlTexture() const {
    if (!Display::isOpen()) return nullptr;
    m_lastUse = Time::realtimeAsDouble();
    if (m_texture && m_generation == Display::generation()) return m_texture;
    if (m_texture) {
        // Made by an older renderer, which freed it.
        m_texture = nullptr;
        Account(-Bytes(m_width, m_height));
    }
    if (!Decode()) return nullptr;
    m_texture = SDL_CreateTextureFromSurface(Display::renderer(), m_surface);
    m_generation = Display::generation();
    if (!m_texture) {
        Log::Error(Log::Str("texture: cannot upload ", m_name, ": ", SDL_GetError()));
        return nullptr;
    }
    Account(Bytes(m_width, m_height));
    SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_BLEND);
    // The renderer holds the pixels now; the file gives them back if they are needed again.
    if (reloadable()) {
        SDL_FreeSurface(m_surface);
        m_surface = nullptr;
        Account(-Bytes(m_width, m_height));
    }
    return m_texture;
}

void Texture::Release() const {
    if (!reloadable()) return;
    if (m_texture) {
        if (m_generation == Display::generation() && Display::isOpen()) SDL_DestroyTexture(m_texture);
        m_texture = nullptr;
        Account(-Bytes(m_width, m_height));
    }
    if (m_surface) {
        SDL_FreeSurface(m_surface);
        m_surface = nullptr;
        Account(-Bytes(m_width, m_height));
    }
}

void Texture::ReleaseIdle(double idleSeconds) {
    const double now = Time::realtimeAsDouble();
    for (const Texture* t : Reloadable())
        if (t->resident() && now - t->m_lastUse > idleSeconds) t->Release();
}

}  // namespace engine
