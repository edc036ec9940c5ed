#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace engine {

// Rendered lines of text, cached by (font, text). Glyphs are rendered once in white with
// antialiased alpha; the colour is applied when drawing (texture colour modulation), so one
// entry serves every colour. Once the renderer holds a line's pixels, the cache keeps only that
// copy (a line is rendered again for a new renderer). Entries unused for a while are evicted
// past `capacity` lines or `capacityBytes` of pixels.
class TextCache {
public:
    static TextCache& Instance();

    // The texture of one line of UTF-8 text (white), or null for empty text or a render failure.
    std::shared_ptr<Texture> Get(const Font& font, const std::string& utf8);
    // Draws the line tinted with `color` into `dst` (output pixels). Returns false when nothing was drawn.
    bool Draw(SDL_Renderer* renderer, const Font& font, const std::string& utf8, Color color, const SDL_FRect& dst);
    Vector2 Measure(const Font& font, const std::string& utf8) const { return font.Measure(utf8); }

    size_t size() const { return m_entries.size(); }
    // Pixel bytes of the cached lines (4 a pixel).
    size_t bytes() const { return m_bytes; }
    void Clear() {
        m_entries.clear();
        m_bytes = 0;
    }
    // Drops the lines not asked for during the last `idleSeconds` of real time: a counter that
    // changes every frame (a distance in flight) would otherwise fill the cache with stale lines.
    void ReleaseIdle(double idleSeconds);

    size_t capacity = 512;
    size_t capacityBytes = 4u << 20;

private:
    struct Entry {
        std::shared_ptr<Texture> texture;
        uint64_t lastUse = 0;
        double lastSeen = 0.0;  // Time::realtimeAsDouble()
        size_t bytes = 0;
    };
    static size_t BytesOf(const Texture& t) {
        return static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) * 4u;
    }
    void Evict();

    std::map<std::pair<const Font*, std::string>, Entry> m_entries;
    uint64_t m_clock = 0;
    size_t m_bytes = 0;
};

}  // namespace engine
