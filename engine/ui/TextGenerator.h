#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextMeasurer.h"

namespace engine {

// Lays a (rich) text out in a box: word wrapping, explicit line breaks, alignment and line
// spacing, and best fit (the largest size between two bounds at which the text fits).
class TextGenerator {
public:
    struct Settings {
        int fontSize = 40;
        float lineSpacing = 1.f;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = true;
        bool richText = true;
        bool bestFit = false;
        int minSize = 10;
        int maxSize = 40;
        Vector2 extents{};  // the box, reference pixels
    };
    // A piece of one line in one colour; x and y are its top-left corner relative to the box's
    // top-left corner, y downwards.
    struct Piece {
        std::string text;
        bool colored = false;
        Color color;
        float x = 0.f;
        float y = 0.f;
        float width = 0.f;
    };
    struct Layout {
        std::vector<Piece> pieces;
        int fontSize = 0;       // the size used (best fit may pick another)
        float lineHeight = 0.f;
        float width = 0.f;      // the widest line
        float height = 0.f;
        int lineCount = 0;
    };

    static Layout Generate(std::string_view text, const Settings& settings, TextMeasurer& measurer);

private:
    static Layout LayoutAt(const std::vector<RichText::Run>& runs, const Settings& s, int size, TextMeasurer& m);
};

}  // namespace engine
