#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/ui/TextMeasurer.h"

namespace engine {

class Font;

// Text metrics from the TrueType font files (the default font unless a path is given).
class FontMeasurer : public TextMeasurer {
public:
    float Width(std::string_view utf8, int fontSize) override;
    float LineHeight(int fontSize) override;
    // Font used by the following calls; empty for the default font.
    std::string path;

    // The shared font of that file and size, looked up once (finding the default font file
    // touches the file system).
    static std::shared_ptr<Font> FontFor(const std::string& path, int size);

private:
    static inline std::map<std::pair<std::string, int>, std::shared_ptr<Font>> s_fonts;
};

}  // namespace engine
