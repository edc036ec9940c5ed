/*
 * Makes grey copies of textures on demand and caches them by the address of their source. Of
 * returns a cached copy while it still fits its source and the current renderer, and otherwise
 * builds one from the source's pixels. ReleaseIdle prunes the same cache.
 */
#include "engine/ui/GreyTextures.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Display.h"

namespace engine {

namespace {
SDL_Surface* GreyCopy(SDL_Surface* source) {
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!copy) return nullptr;
    SDL_LockSurface(copy);
    for (int y = 0; y < copy->h; ++y) {
        // Rows are stepped by pitch in bytes, as SDL may pad them beyond the width.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + y * copy->pitch);
        for (int x = 0; x < copy->w; ++x) {
            const Uint32 p = row[x];
            // Rec. 601 luma in 8-bit fixed point.
            const Uint32 l = (((p >> 16) & 0xffu) * 77u + ((p >> 8) & 0xffu) * 150u + (p & 0xffu) * 29u) >> 8;
            row[x] = (p & 0xff000000u) | (l << 16) | (l << 8) | l;
        }
    }
    SDL_UnlockSurface(copy);
    return copy;
}
}  // namespace

std::shared_ptr<Texture> GreyTextures::Of(const std::shared_ptr<Texture>& source) {
    if (!source) return source;
    Entry& e = s_cache[source.get()];
    const bool current = e.grey && (e.grey->generation() < 0 || e.grey->generation() == Display::generation());
    // The address alone is no proof of identity: a new texture may be allocated where a destroyed
    // one was. The weak pointer tells them apart.
    if (current && e.source.lock() == source) return e.grey;
    // Only now the source's pixels: a file-backed texture decodes them again for the copy, and
    // gives them back after it (its renderer copy stays).
    const bool hadPixels = source->resident();
    SDL_Surface* pixels = source->surface();
    // On failure the source itself is returned, so the graphic is still drawn, in colour.
    if (!pixels) return source;
    SDL_Surface* grey = GreyCopy(pixels);
    source->ReleasePixels(hadPixels);
    if (!grey) {
        Log::Warning(Log::Str("UI: no grey copy of ", source->name(), ": ", SDL_GetError()));
        return source;
    }
    e.source = source;
    e.grey = Texture::FromSurface(grey, source->name() + " (grey)", false);
    return e.grey;
}

void GreyTextures::ReleaseIdle(double idleSeconds) {
    const double now = Time::realtimeAsDouble();
    std::erase_if(s_cache, [&](const auto& item) {
        const Entry& e = item.second;
        // Copies with a negative generation are exempt from the idle limit and go only with their
        // source.
        return e.source.expired() || !e.grey || (e.grey->generation() >= 0 && now - e.grey->lastUse() > idleSeconds);
    });
}

}  // namespace engine
