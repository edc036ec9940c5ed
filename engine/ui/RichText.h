#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// The one rich-text tag texts understand: <color=#RRGGBB>...</color> (or #RRGGBBAA), nestable.
// A text with any other tag, a malformed colour or unbalanced tags is shown as it stands, tags
// included, so a typo never swallows part of a message.
class RichText {
public:
    struct Run {
        std::string text;
        bool colored = false;  // false: the text component's own colour
        Color color;
    };

    static std::vector<Run> Parse(std::string_view text);
    // The text without its markup (the text itself when the markup is invalid).
    static std::string Strip(std::string_view text);
};

}  // namespace engine
