#pragma once
#include <map>
#include <memory>
#include <string>

#include <SDL_ttf.h>

#include "engine/math/Vector.h"

namespace engine {

// A TrueType font at one point size (SDL2_ttf). Fonts are shared per (file, size).
class Font {
public:
    // The shared font of that size; `path` empty means the default font. Null (logged) when the
    // file cannot be opened.
    static std::shared_ptr<Font> Get(int pointSize, const std::string& path = "");
    // The default font file: the one set with SetDefaultPath, else $PLANETEE_FONT, else the
    // first installed of the rounded Debian fonts (Comfortaa Bold, Quicksand Bold), else DejaVu.
    static std::string DefaultPath();
    static void SetDefaultPath(std::string path) { s_defaultPath = std::move(path); }
    static void ClearCache();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    TTF_Font* ttf() const { return m_font; }
    int pointSize() const { return m_pointSize; }
    const std::string& path() const { return m_path; }
    int lineHeight() const { return TTF_FontLineSkip(m_font); }
    int ascent() const { return TTF_FontAscent(m_font); }
    // Pixel size of one line of UTF-8 text (0 x line height for an empty string).
    Vector2 Measure(const std::string& utf8) const;

private:
    Font(TTF_Font* font, int pointSize, std::string path) : m_font(font), m_pointSize(pointSize), m_path(std::move(path)) {}

    TTF_Font* m_font;
    int m_pointSize;
    std::string m_path;

    static inline std::string s_defaultPath;
    static inline std::map<std::pair<std::string, int>, std::shared_ptr<Font>> s_cache;
};

}  // namespace engine
