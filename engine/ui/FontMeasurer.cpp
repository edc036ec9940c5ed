/*
 * Text width and line height come from a font looked up by path and size in one static cache
 * shared by every measurer.
 */
#include "engine/ui/FontMeasurer.h"

#include "engine/render/Font.h"

namespace engine {

std::shared_ptr<Font> FontMeasurer::FontFor(const std::string& path, int size) {
    auto& slot = s_fonts[{path, size}];
    // A null result is not remembered: the slot stays empty and the next call asks again.
    if (!slot) slot = Font::Get(size, path);
    return slot;
}

float FontMeasurer::Width(std::string_view utf8, int fontSize) {
    const auto font = FontFor(path, fontSize);
    return font ? font->Measure(std::string(utf8)).x : 0.f;
}

float FontMeasurer::LineHeight(int fontSize) {
    const auto font = FontFor(path, fontSize);
    return font ? static_cast<float>(font->lineHeight()) : static_cast<float>(fontSize);
}

}  // namespace engine
