#pragma once
#include <string_view>

namespace engine {

// Font metrics the text layout needs, in reference pixels for a font size in reference pixels.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual float Width(std::string_view utf8, int fontSize) = 0;
    virtual float LineHeight(int fontSize) = 0;
};

}  // namespace engine
