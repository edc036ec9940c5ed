/*
 * Opens TrueType fonts on demand and shares each one through a static cache keyed by file and
 * point size. Get resolves an empty path first, so asking for the default font and naming its file
 * reach the same entry. SDL_ttf starts on the first uncached request with a positive size.
 */
#include "engine/render/Font.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/TextCache.h"

namespace engine {

namespace {
bool EnsureTtf() {
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() == 0) return true;
    Log::Error(Log::Str("font: cannot start SDL_ttf: ", TTF_GetError()));
    return false;
}
}  // namespace

std::string Font::DefaultPath() {
    if (!s_defaultPath.empty()) return s_defaultPath;
    if (const char* env = std::getenv("PLANETEE_FONT"); env && *env) return env;
    static const char* const known[] = {
        "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
        "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    };
    for (const char* path : known)
        if (std::filesystem::exists(path)) return path;
    // With none installed, the first path is still returned, so Get has a file name to put in its
    // error.
    return known[0];
}

std::shared_ptr<Font> Font::Get(int pointSize, const std::string& path) {
    const std::string file = path.empty() ? DefaultPath() : path;
    const auto key = std::make_pair(file, pointSize);
    if (const auto it = s_cache.find(key); it != s_cache.end()) return it->second;
    // Failures are not cached, so a later call tries again. A size of zero or less gives null
    // without a log line.
    if (pointSize <= 0 || !EnsureTtf()) return nullptr;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pointSize);
    if (!font) {
        Log::Error(Log::Str("font: cannot open ", file, ": ", TTF_GetError()));
        return nullptr;
    }
    // The new Font takes ownership of the handle, and its destructor closes it.
    auto shared = std::shared_ptr<Font>(new Font(font, pointSize, file));
    s_cache[key] = shared;
    return shared;
}

void Font::ClearCache() {
    // Cached lines are keyed by font identity, so they go with the fonts.
    TextCache::Instance().Clear();
    // Only the cache's references go; a font still held elsewhere lives on.
    s_cache.clear();
}

Font::~Font() {
    // Once SDL_ttf has shut down its handles must not be closed, so a font that outlives it skips
    // the call.
    if (m_font && TTF_WasInit() > 0) TTF_CloseFont(m_font);
}

Vector2 Font::Measure(const std::string& utf8) const {
    if (utf8.empty()) return {0.f, static_cast<float>(TTF_FontHeight(m_font))};
    int w = 0, h = 0;
    // Text that cannot be measured counts as zero by zero.
    if (TTF_SizeUTF8(m_font, utf8.c_str(), &w, &h) != 0) return {};
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace engine
