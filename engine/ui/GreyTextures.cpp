/*
 * Builds a grey copy of a texture on first request and hands out the same copy afterwards. Of
 * looks in the static cache, and on a miss GreyCopy converts the pixels. When no copy can be made
 * the source itself is returned, so the caller still has something to draw.
 */
#include "engine/ui/GreyTextures.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
SDL_Surface* GreyCopy(SDL_Surface* source) {
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!copy) return nullptr;
    SDL_LockSurface(copy);
    for (int y = 0; y < copy->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + y * copy->pitch);
        for (int x = 0; x < copy->w; ++x) {
            const Uint32 p = row[x];
            // Rec. 601 luma in 8-bit fixed point.
            const Uint32 l = (((p >> 16) & 0xffu) * 77u + ((p >> 8) & 0xffu) * 150u + (p & 0xffu) * 29u) >> 8;
            // Alpha is kept. The weights add up to 256, so white stays white: 255 * 256 >> 8 =
            // 255.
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
    // The key is a bare address that a later texture may reuse; the weak pointer tells whether the
    // entry belongs to this one.
    if (e.grey && e.source.lock() == source) return e.grey;
    // Only now the source's pixels: a file-backed texture decodes them again for the copy.
    SDL_Surface* pixels = source->surface();
    if (!pixels) return source;
    SDL_Surface* grey = GreyCopy(pixels);
    if (!grey) {
        Log::Warning(Log::Str("UI: no grey copy of ", source->name(), ": ", SDL_GetError()));
        return source;
    }
    e.source = source;
    e.grey = Texture::FromSurface(grey, source->name() + " (grey)");
    return e.grey;
}

}  // namespace engine
