/*
 * Builds the game's UI pieces in code, from bare rectangles up to whole buttons, frames and
 * headers. Node and Fill make a placed or stretched rectangle, Picture and Label put a graphic on
 * it, and the larger builders combine these four. Nothing is remembered between calls: each result
 * belongs to the object tree under the given parent, and the caller attaches any click handlers.
 */
#include "UI/UIFactory.h"

#include <algorithm>

#include "UI/PushButton.h"
#include "engine/core/GameObject.h"
#include "engine/render/Assets.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game::UI {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

// Both anchors share one point, so the size delta is the real size and the position is an offset
// from that point. With anchor {0, 1}, {110, -110} means 110 right of and 110 below the parent's
// top left corner.
RectTransform* UIFactory::Node(const std::string& name, RectTransform* parent, Vector2 anchor, Vector2 position,
                               Vector2 size) {
    RectTransform* rect = RectTransform::Create(name, parent);
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// Stretches with the parent, keeping the inset on all four sides: an inset of 6 in a 900 by 48 bar
// leaves 888 by 36.
RectTransform* UIFactory::Fill(const std::string& name, RectTransform* parent, float inset) {
    RectTransform* rect = RectTransform::Create(name, parent);
    rect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rect->SetOffsetMin({inset, inset});
    rect->SetOffsetMax({-inset, -inset});
    return rect;
}

engine::Image* UIFactory::Picture(RectTransform* node, const std::string& sprite, Color color) {
    auto* image = node->gameObject()->AddComponent<engine::Image>();
    if (!sprite.empty()) {
        image->SetSprite(engine::Assets::GetSprite(sprite));
        // A sprite with a border is drawn sliced, so its corners keep their shape at any size. An
        // empty name skips this and leaves a plain coloured rectangle.
        if (image->sprite() && !image->sprite()->border().IsZero()) image->type = engine::Image::Type::Sliced;
    }
    image->SetColor(color);
    return image;
}

engine::Text* UIFactory::Label(RectTransform* node, const std::string& text, int fontSize, Color color,
                               engine::TextAnchor alignment) {
    auto* label = node->gameObject()->AddComponent<engine::Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->resizeTextMaxSize = fontSize;
    // The limits matter once a caller turns on best fit: size 52 may then shrink to 26.
    label->resizeTextMinSize = fontSize / 2;
    label->SetColor(color);
    label->alignment = alignment;
    // Lets presses through to whatever lies under the text, such as its button.
    label->raycastTarget = false;
    return label;
}

namespace {
const char* ButtonSprite(UIFactory::ButtonStyle style) {
    switch (style) {
        case UIFactory::ButtonStyle::Primary: return "ui_button_primary";
        case UIFactory::ButtonStyle::Secondary: return "ui_button_secondary";
        case UIFactory::ButtonStyle::Round: return "ui_button_round";
    }
    // Reached by a value that no case handles.
    return "ui_button_primary";
}

// The glint starts just left of the button and sweeps past its right edge.
engine::Image* Glint(RectTransform* button, Vector2 size) {
    // Measured from the button's height: at 170 high the glint is 59.5 wide and 187 tall, placed
    // 51 left of the left edge.
    RectTransform* rect = UIFactory::Node("Shine", button, {0.f, 0.5f}, {-size.y * 0.3f, 4.f}, {size.y * 0.35f, size.y * 1.1f});
    rect->transform()->SetLocalEulerAngles({0.f, 0.f, -18.f});
    engine::Image* image = UIFactory::Picture(rect, "ui_shine", Color(1.f, 1.f, 1.f, 0.55f));
    image->raycastTarget = false;
    return image;
}
}  // namespace

PushButton* UIFactory::Button(RectTransform* parent, const std::string& name, const std::string& label,
                              ButtonStyle style, Vector2 anchor, Vector2 position, Vector2 size,
                              const std::string& icon) {
    RectTransform* rect = Node(name, parent, anchor, position, size);
    engine::Image* background = Picture(rect, ButtonSprite(style));
    auto* button = rect->gameObject()->AddComponent<PushButton>();
    button->targetGraphic = background;
    button->colors.pressedColor = Color(0.80f, 0.82f, 0.86f, 1.f);
    button->colors.highlightedColor = Color::white();
    // White leaves the background's colour as it is; the disabled look comes from the overlay
    // built below.
    button->colors.disabledColor = Color::white();
    rect->gameObject()->AddComponent<engine::CanvasGroup>();
    const bool withIcon = !icon.empty();
    if (withIcon) {
        const float side = style == ButtonStyle::Round ? size.y * 0.55f : size.y * 0.5f;
        // Alone or on a round button the icon is centred; otherwise it sits 34 in from the left
        // edge. For 400 by 170 the side is 85 and x is -200 + 42.5 + 34 = -123.5.
        const Vector2 at = label.empty() || style == ButtonStyle::Round ? Vector2{0.f, 4.f}
                                                                         : Vector2{-size.x * 0.5f + side * 0.5f + 34.f, 4.f};
        button->m_icon = Picture(Node("Icon", rect, {0.5f, 0.5f}, at, {side, side}), icon);
        button->m_icon->raycastTarget = false;
        button->m_icon->preserveAspect = true;
    }
    if (!label.empty()) {
        // Leaves room for a left-hand icon: 170 high gives 85 + 30 = 115, against 24 without one.
        const float left = withIcon && style != ButtonStyle::Round ? size.y * 0.5f + 30.f : 24.f;
        RectTransform* textRect = Fill("Label", rect);
        textRect->SetOffsetMin({left, 14.f});
        textRect->SetOffsetMax({-24.f, -6.f});
        button->m_text = Label(textRect, label, style == ButtonStyle::Round ? 34 : 52, Color::white());
        button->m_text->resizeTextForBestFit = true;
    }
    RectTransform* overlay = Fill("Disabled", rect);
    // A round button reuses its own sprite with a grey tint, so the overlay keeps the round
    // outline.
    button->m_disableImage = Picture(overlay, style == ButtonStyle::Round ? "ui_button_round" : "ui_button_disabled",
                                     style == ButtonStyle::Round ? Color(0.55f, 0.57f, 0.66f, 0.85f) : Color::white());
    // Hidden at first, as a new button starts out pressable.
    overlay->gameObject()->SetActive(false);
    // Under the label and icon, so they stay readable on the grey look.
    overlay->transform()->SetAsFirstSibling();
    return button;
}

// Expects a button placed by Button: its size delta is its real size, which the glint is measured
// from. Call it once per button, since each call adds another mask and glint.
void UIFactory::AddShine(PushButton* button) {
    auto* rect = button->gameObject()->GetComponent<RectTransform>();
    // Clipped to the button, so the glint only shows while it crosses it.
    rect->gameObject()->AddComponent<engine::RectMask2D>();
    button->m_shineImage = Glint(rect, rect->sizeDelta());
    button->m_isShining = true;
}

engine::Image* UIFactory::Veil(RectTransform* parent, Color color) {
    engine::Image* veil = Picture(Fill("Veil", parent), "", color);
    // Takes the presses, so the UI behind the veil doesn't get them.
    veil->raycastTarget = true;
    return veil;
}

RectTransform* UIFactory::Frame(RectTransform* parent, const std::string& title, Vector2 size, engine::Text** titleText) {
    RectTransform* frame = Node("Frame", parent, {0.5f, 0.5f}, {0.f, 0.f}, size);
    Picture(frame, "ui_popup_frame");
    // The header overhangs the frame by 20 on each side until it reaches 760: a 600 wide frame
    // gets 640, a 900 wide one gets 760.
    RectTransform* header = Node("Header", frame, {0.5f, 1.f}, {0.f, 0.f}, {std::min(size.x + 40.f, 760.f), 180.f});
    Picture(header, "ui_popup_header");
    RectTransform* titleRect = Fill("Title", header);
    titleRect->SetOffsetMin({110.f, 40.f});
    titleRect->SetOffsetMax({-110.f, -20.f});
    engine::Text* text = Label(titleRect, title, 60, Color::white());
    text->resizeTextForBestFit = true;
    // Optional output: pass null when the title won't change later.
    if (titleText) *titleText = text;
    return frame;
}

// Returns the fill and not the bar, so the caller can move it with SetFillAmount.
engine::Image* UIFactory::ProgressBar(RectTransform* parent, const std::string& name, Vector2 anchor, Vector2 position,
                                      Vector2 size, float amount, bool gold) {
    RectTransform* bar = Node(name, parent, anchor, position, size);
    Picture(bar, "ui_progress_bg");
    engine::Image* fill = Picture(Fill("Fill", bar, 6.f), gold ? "ui_progress_fill_gold" : "ui_progress_fill");
    // Must follow Picture, which may have set the type to Sliced.
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->fillSliced = true;
    fill->SetFillAmount(amount);
    fill->raycastTarget = false;
    return fill;
}

// Returns the back button unbound, for the panel to hook up. The button and banner share the same
// height offset, and offsetX moves the banner off centre, for instance to clear the button.
PushButton* UIFactory::PanelHeader(engine::RectTransform* parent, const std::string& title, float offsetX, float width,
                                   engine::Text** titleText) {
    PushButton* back = Button(parent, "Back", "", ButtonStyle::Round, {0.f, 1.f}, {110.f, -110.f}, {150.f, 150.f},
                              "ui_icon_back");
    engine::RectTransform* banner = Node("Banner", parent, {0.5f, 1.f}, {offsetX, -110.f}, {width, 160.f});
    Picture(banner, "ui_banner");
    engine::RectTransform* titleRect = Fill("Title", banner);
    titleRect->SetOffsetMin({70.f, 40.f});
    titleRect->SetOffsetMax({-70.f, -24.f});
    engine::Text* text = Label(titleRect, title, 60, engine::Color::white());
    if (titleText) *titleText = text;
    return back;
}

}  // namespace Game::UI
