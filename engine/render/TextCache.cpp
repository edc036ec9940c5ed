/*
 * Renders lines of text to white textures on demand and keeps them for reuse. Get finds or creates
 * an entry, and Draw tints and copies it. Entries leave when their pixels are lost, when a limit
 * is exceeded or when they sit idle; each of these paths must also lower the running byte total.
 */
#include "engine/render/TextCache.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Display.h"

namespace engine {

TextCache& TextCache::Instance() {
    static TextCache cache;
    return cache;
}

std::shared_ptr<Texture> TextCache::Get(const Font& font, const std::string& utf8) {
    if (utf8.empty()) return nullptr;
    // Fonts are told apart by address, so two Font objects do not share lines.
    const auto key = std::make_pair(&font, utf8);
    if (auto it = m_entries.find(key); it != m_entries.end()) {
        const Texture& t = *it->second.texture;
        // A line whose pixels went to an older renderer is rendered again.
        const bool lost = !t.resident() || (t.generation() >= 0 && t.generation() != Display::generation());
        if (!lost) {
            it->second.lastUse = ++m_clock;
            it->second.lastSeen = Time::realtimeAsDouble();
            return it->second.texture;
        }
        m_bytes -= it->second.bytes;
        m_entries.erase(it);
    }
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font.ttf(), utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) {
        Log::Warning(Log::Str("text: cannot render \"", utf8, "\": ", TTF_GetError()));
        return nullptr;
    }
    auto texture = Texture::FromSurface(surface, utf8, false);
    if (!texture) return nullptr;
    const size_t bytes = BytesOf(*texture);
    // The new entry takes the highest use count before Evict runs, so it is never among those
    // dropped.
    m_entries[key] = Entry{texture, ++m_clock, Time::realtimeAsDouble(), bytes};
    m_bytes += bytes;
    if (m_entries.size() > capacity || m_bytes > capacityBytes) Evict();
    return texture;
}

bool TextCache::Draw(SDL_Renderer* renderer, const Font& font, const std::string& utf8, Color color,
                     const SDL_FRect& dst) {
    const std::shared_ptr<Texture> texture = Get(font, utf8);
    SDL_Texture* sdl = texture ? texture->sdlTexture() : nullptr;
    if (!sdl || !renderer) return false;
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    // Entries are shared between colours, so the tint must be set before every copy.
    SDL_SetTextureColorMod(sdl, byte(color.r), byte(color.g), byte(color.b));
    SDL_SetTextureAlphaMod(sdl, byte(color.a));
    return SDL_RenderCopyF(renderer, sdl, nullptr, &dst) == 0;
}

void TextCache::ReleaseIdle(double idleSeconds) {
    const double now = Time::realtimeAsDouble();
    // Idle time is judged by the real-time stamp, not the use counter, which only orders entries
    // for Evict.
    std::erase_if(m_entries, [&](const auto& item) {
        const bool idle = now - item.second.lastSeen > idleSeconds;
        if (idle) m_bytes -= item.second.bytes;
        return idle;
    });
}

void TextCache::Evict() {
    // Drop the older half, so eviction runs rarely.
    std::vector<uint64_t> uses;
    uses.reserve(m_entries.size());
    for (const auto& [key, entry] : m_entries) uses.push_back(entry.lastUse);
    std::nth_element(uses.begin(), uses.begin() + static_cast<long>(uses.size() / 2), uses.end());
    // The median use count is the cutoff: for 3, 8, 5, 9, 7 it is 7, so 3 and 5 go. A lone entry
    // is its own cutoff and stays, even above the byte limit. The map must not be empty, which
    // holds as Get inserts first.
    const uint64_t cutoff = uses[uses.size() / 2];
    std::erase_if(m_entries, [&](const auto& item) {
        const bool old = item.second.lastUse < cutoff;
        if (old) m_bytes -= item.second.bytes;
        return old;
    });
}

}  // namespace engine
