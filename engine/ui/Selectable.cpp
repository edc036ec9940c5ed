/*
 * Derives one visual state from the interactable flag and two pointer flags, and tints the target
 * graphic when that state changes. Pointer handlers, SetInteractable and Update all go through
 * EvaluateAndTransition, which compares the state with the last one shown and calls the virtual
 * DoStateTransition only on a difference. Enabling clears that memory so the first state is
 * applied without a fade.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

// Null when the target graphic is unset or is not an Image.
Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic); }

void Selectable::SetInteractable(bool value) {
    if (m_interactable == value) return;
    m_interactable = value;
    EvaluateAndTransition();
}

bool Selectable::IsInteractable() const { return m_interactable && CanvasGroup::IsInteractable(gameObject()); }

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    m_shown = false;
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    m_pointerDown = false;
    m_pointerInside = false;
    m_shown = false;
    // Called directly because EvaluateAndTransition does nothing on an inactive component.
    // Clearing the pointer flags above keeps an old press or hover from reappearing on the next
    // enable.
    DoStateTransition(SelectionState::Normal, true);
}

// Polled because a canvas group above can change the result of IsInteractable without notifying
// this control.
void Selectable::Update() { EvaluateAndTransition(); }

// The order of the tests sets the priority: disabled hides a press, and a press shows only while
// the pointer is inside. Dragging out of a held control shows Normal, and coming back shows
// Pressed again.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (m_pointerDown && m_pointerInside) return SelectionState::Pressed;
    if (m_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition(bool instant) {
    if (!isActiveAndEnabled()) return;
    const SelectionState state = currentSelectionState();
    if (m_shown && state == m_shownState) return;
    m_shown = true;
    m_shownState = state;
    DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (transition != Transition::ColorTint || !targetGraphic) return;
    Color c = colors.normalColor;
    switch (state) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    targetGraphic->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.f : colors.fadeDuration, true, true);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    m_pointerDown = true;
    EvaluateAndTransition();
}

// Unlike a press, a release is accepted even while not interactable, so a control disabled in
// mid-press does not stay pressed.
void Selectable::OnPointerUp(PointerEventData&) {
    m_pointerDown = false;
    EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_pointerInside = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
    EvaluateAndTransition();
}

}  // namespace engine
