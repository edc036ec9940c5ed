#pragma once
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

class Font;

// A label: UTF-8 text in a font at a size (reference pixels), aligned nine ways in its
// rectangle, wrapped at its width, with <color=#RRGGBB> runs and optional best fit.
class Text : public Graphic, public ILayoutElement {
public:
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };

    const std::string& text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    // The font file; empty picks the default font.
    std::string fontPath;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.f;
    bool supportRichText = true;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // The layout for the current rectangle (cached until something changes).
    const TextGenerator::Layout& layout();
    // The font size drawn (best fit may choose another than fontSize).
    int cachedFontSize() { return layout().fontSize; }
    float preferredWidth() const override { return Preferred(0); }
    float preferredHeight() const override { return Preferred(1); }

    void Draw(const UIDrawContext& context) override;

    // Metrics used for layout; the default measures with the font files. Tests plug in their own.
    static void SetMeasurer(std::shared_ptr<TextMeasurer> measurer);
    static TextMeasurer& measurer();

private:
    TextGenerator::Settings SettingsFor(Vector2 extents, bool forPreferred) const;
    float Preferred(int axis) const;

    struct Cached {
        bool valid = false;
        std::string text;
        std::string font;
        TextGenerator::Settings settings;
        float value = 0.f;
    };
    mutable Cached m_preferred[2];

    std::string m_text;
    TextGenerator::Layout m_layout;
    TextGenerator::Settings m_layoutSettings;
    std::string m_layoutText;
    std::string m_layoutFont;
    bool m_layoutValid = false;
};

}  // namespace engine
