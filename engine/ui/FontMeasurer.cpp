#include "engine/ui/FontMeasurer.h"

#include "engine/render/Font.h"

namespace engine {

float FontMeasurer::Width(std::string_view utf8, int fontSize) {
    const auto font = Font::Get(fontSize, path);
    return font ? font->Measure(std::string(utf8)).x : 0.f;
}

float FontMeasurer::LineHeight(int fontSize) {
    const auto font = Font::Get(fontSize, path);
    return font ? static_cast<float>(font->lineHeight()) : static_cast<float>(fontSize);
}

}  // namespace engine
