/*
 * Draws a string as textured quads, one per piece laid out by TextGenerator, and answers
 * preferred-size queries. Layout and preferred sizes are cached separately, each with a copy of
 * the inputs it was made from, and are rebuilt on demand when a comparison finds a difference.
 * Measuring goes through one measurer shared by all labels.
 */
#include "engine/ui/Text.h"

#include "engine/render/Font.h"
#include "engine/render/TextCache.h"
#include "engine/ui/FontMeasurer.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// A function-local static is created on first use, so labels need no particular initialisation
// order.
std::shared_ptr<TextMeasurer>& MeasurerSlot() {
    static std::shared_ptr<TextMeasurer> slot = std::make_shared<FontMeasurer>();
    return slot;
}

bool SameSettings(const TextGenerator::Settings& a, const TextGenerator::Settings& b) {
    return a.fontSize == b.fontSize && a.lineSpacing == b.lineSpacing && a.alignment == b.alignment &&
           a.wrap == b.wrap && a.richText == b.richText && a.bestFit == b.bestFit && a.minSize == b.minSize &&
           a.maxSize == b.maxSize && a.extents == b.extents;
}
}  // namespace

void Text::SetMeasurer(std::shared_ptr<TextMeasurer> measurer) {
    // Passing null restores the default font measurer.
    MeasurerSlot() = measurer ? std::move(measurer) : std::make_shared<FontMeasurer>();
}

TextMeasurer& Text::measurer() { return *MeasurerSlot(); }

TextGenerator::Settings Text::SettingsFor(Vector2 extents, bool forPreferred) const {
    TextGenerator::Settings s;
    s.fontSize = fontSize;
    s.lineSpacing = lineSpacing;
    s.alignment = alignment;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.richText = supportRichText;
    // Preferred size ignores best fit, which would pick a font size from the current rectangle and
    // make the answer depend on the space already given.
    s.bestFit = resizeTextForBestFit && !forPreferred;
    s.minSize = resizeTextMinSize;
    s.maxSize = resizeTextMaxSize;
    s.extents = extents;
    return s;
}

const TextGenerator::Layout& Text::layout() {
    const RectTransform* rt = rectTransform();
    const TextGenerator::Settings s = SettingsFor(rt ? rt->rect().size() : Vector2{}, false);
    // Inputs are compared by value because public fields such as fontSize can change without any
    // setter to mark the layout stale.
    if (m_layoutValid && m_layoutText == m_text && m_layoutFont == fontPath && SameSettings(s, m_layoutSettings))
        return m_layout;
    // The measurer is shared, so it may still hold another label's font; the path has to be set
    // before each Generate.
    if (auto* fm = dynamic_cast<FontMeasurer*>(&measurer())) fm->path = fontPath;
    m_layout = TextGenerator::Generate(m_text, s, measurer());
    m_layoutSettings = s;
    m_layoutText = m_text;
    m_layoutFont = fontPath;
    m_layoutValid = true;
    return m_layout;
}

float Text::Preferred(int axis) const {
    const RectTransform* rt = rectTransform();
    TextGenerator::Settings s = SettingsFor(rt ? rt->rect().size() : Vector2{}, true);
    // Preferred width is that of the unwrapped text, so the rectangle is left out and resizing
    // does not invalidate this entry. Preferred height keeps the current width, since wrapping
    // decides the number of lines.
    if (axis == 0) {
        s.wrap = false;
        s.extents = {};
    }
    Cached& c = m_preferred[axis];
    if (c.valid && c.text == m_text && c.font == fontPath && SameSettings(c.settings, s)) return c.value;
    if (auto* fm = dynamic_cast<FontMeasurer*>(&measurer())) fm->path = fontPath;
    const TextGenerator::Layout l = TextGenerator::Generate(m_text, s, measurer());
    c = {true, m_text, fontPath, s, axis == 0 ? l.width : l.height};
    return c.value;
}

void Text::Draw(const UIDrawContext& ctx) {
    const Color base = DrawColor(ctx.alpha);
    if (base.a <= 0.f || m_text.empty()) return;
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    const TextGenerator::Layout& l = layout();
    // Uses the size from the layout, which best fit may have changed from fontSize.
    const auto font = FontMeasurer::FontFor(fontPath, l.fontSize);
    if (!font) return;
    const bool truncate = verticalOverflow == VerticalWrapMode::Truncate;
    for (const TextGenerator::Piece& piece : l.pieces) {
        // Drops lines whose bottom passes the rectangle by more than half a unit, but keeps a line
        // at the very top even if it is too tall. With lines of 40 in a height of 100, those at 0
        // and 40 are drawn and the one at 80 is skipped.
        if (truncate && piece.y + l.lineHeight > r.height + 0.5f && piece.y > 0.5f) continue;
        const auto texture = TextCache::Instance().Get(*font, piece.text);
        if (!texture) continue;
        // A coloured run replaces the base RGB with its own, still multiplied by the tint, and its
        // alpha is scaled by the base alpha so it fades with the label.
        const Color c = piece.colored ? Color{piece.color.r * tint().r, piece.color.g * tint().g,
                                              piece.color.b * tint().b, piece.color.a * base.a}
                                      : base;
        // Layout measures y downwards from the top while the rectangle's y grows upwards, hence
        // the subtraction from yMax.
        const Vector2 topLeft{r.x + piece.x, r.yMax() - piece.y};
        const Vector2 lo{topLeft.x, topLeft.y - static_cast<float>(texture->height())};
        const Vector2 hi{topLeft.x + static_cast<float>(texture->width()), topLeft.y};
        EmitQuad(ctx, texture, Quad(ctx, lo, hi, {0.f, 0.f}, {1.f, 1.f}, c));
    }
}

}  // namespace engine
