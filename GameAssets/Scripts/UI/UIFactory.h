#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Game::UI {

class PushButton;

// Builds the game's interface pieces with its one look: rounded nine-sliced panels and buttons,
// the bold rounded font, the palette below. Positions are reference pixels, y up.
class UIFactory {
public:
    enum class ButtonStyle { Primary, Secondary, Round };

    static constexpr engine::Color kInk{0.17f, 0.18f, 0.36f, 1.f};        // text on light panels
    static constexpr engine::Color kInkSoft{0.40f, 0.42f, 0.58f, 1.f};    // secondary text
    static constexpr engine::Color kDim{0.05f, 0.06f, 0.16f, 0.62f};      // behind popups
    static constexpr engine::Color kBackdrop{0.36f, 0.60f, 0.93f, 1.f};   // screen background
    static constexpr engine::Color kCoin{1.f, 0.80f, 0.18f, 1.f};
    static constexpr engine::Color kDiamond{0.35f, 0.90f, 1.f, 1.f};

    // An object with a rect transform anchored at `anchor` of its parent (fractions, y up),
    // its centre `position` away from it.
    static engine::RectTransform* Node(const std::string& name, engine::RectTransform* parent, engine::Vector2 anchor,
                                       engine::Vector2 position, engine::Vector2 size);
    // An object stretched over its parent, `inset` pixels inside each edge.
    static engine::RectTransform* Fill(const std::string& name, engine::RectTransform* parent, float inset = 0.f);
    // A sprite by its art name (nine-sliced when it has borders); an empty name is a colour block.
    static engine::Image* Picture(engine::RectTransform* node, const std::string& sprite,
                                  engine::Color color = engine::Color::white());
    static engine::Text* Label(engine::RectTransform* node, const std::string& text, int fontSize,
                               engine::Color color = kInk, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
    // A button with its label, pressed tint, disabled overlay and optional icon.
    static PushButton* Button(engine::RectTransform* parent, const std::string& name, const std::string& label,
                              ButtonStyle style, engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                              const std::string& icon = "");
    // Gives a button the sweeping glint of its shine loop.
    static void AddShine(PushButton* button);
    // A full-screen dark veil that also catches the presses meant for what is under it.
    static engine::Image* Veil(engine::RectTransform* parent, engine::Color color = kDim);
    // A popup frame centred on its parent with a ribbon title; returns the frame.
    static engine::RectTransform* Frame(engine::RectTransform* parent, const std::string& title, engine::Vector2 size,
                                        engine::Text** titleText = nullptr);
    // A full-screen panel's top: the round back button at the top left and a ribbon title `width`
    // wide, `offsetX` right of the centre; returns the back button (the title through `titleText`).
    static PushButton* PanelHeader(engine::RectTransform* parent, const std::string& title, float offsetX, float width,
                                   engine::Text** titleText = nullptr);
    // A progress bar: background and a horizontally filled bar; returns the fill.
    static engine::Image* ProgressBar(engine::RectTransform* parent, const std::string& name, engine::Vector2 anchor,
                                      engine::Vector2 position, engine::Vector2 size, float amount, bool gold = false);
};

}  // namespace Game::UI
