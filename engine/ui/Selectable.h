#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;
class Image;

// A control the player presses: an interactable flag (combined with the canvas groups above),
// and a state (normal, highlighted, pressed, disabled) shown by tinting the target graphic.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
    struct ColorBlock {
        Color normalColor = Color::white();
        Color highlightedColor = Color(0.96f, 0.96f, 0.96f, 1.f);
        Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1.f);
        Color selectedColor = Color(0.96f, 0.96f, 0.96f, 1.f);
        Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
        float colorMultiplier = 1.f;
        float fadeDuration = 0.1f;
    };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic tinted for the states; the object's own graphic when left unset.
    Graphic* targetGraphic = nullptr;
    Image* image() const;

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool value);
    // The own flag and every canvas group above allow interaction.
    bool IsInteractable() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

protected:
    virtual void DoStateTransition(SelectionState state, bool instant);
    SelectionState currentSelectionState() const;
    bool isPointerDown() const { return m_pointerDown; }
    bool isPointerInside() const { return m_pointerInside; }
    // Shows the current state if it changed since it was last shown.
    void EvaluateAndTransition(bool instant = false);

private:
    bool m_interactable = true;
    bool m_pointerDown = false;
    bool m_pointerInside = false;
    bool m_shown = false;
    SelectionState m_shownState = SelectionState::Normal;
};

}  // namespace engine
