#pragma once
#include <string>

#include "engine/ui/TextMeasurer.h"

namespace engine {

// Text metrics from the TrueType font files (the default font unless a path is given).
class FontMeasurer : public TextMeasurer {
public:
    float Width(std::string_view utf8, int fontSize) override;
    float LineHeight(int fontSize) override;
    // Font used by the following calls; empty for the default font.
    std::string path;
};

}  // namespace engine
