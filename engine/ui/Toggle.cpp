/*
 * Switches an on/off control and keeps it in step with its group. Clicks and the public setters
 * end in Set, which stores the state, has the group turn the others off, fades the graphic and
 * then tells listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetGroup(ToggleGroup* group) {
    if (m_group) m_group->Unregister(this);
    m_group = group;
    if (!m_group) return;
    m_group->Register(this);
    if (m_isOn) m_group->NotifyToggleOn(this);
}

void Toggle::Set(bool value, bool notify) {
    if (m_isOn == value) return;
    // The last toggle on in a group that must keep one stays on.
    if (!value && m_group && !m_group->allowSwitchOff && notify) {
        bool otherOn = false;
        for (const Toggle* t : m_group->toggles()) otherOn = otherOn || (t != this && t->isOn());
        if (!otherOn) return;
    }
    // Stored before the group is told: turning the others off runs their own Set, which refuses
    // unless it finds another toggle on, and that is this one.
    m_isOn = value;
    if (m_isOn && m_group) m_group->NotifyToggleOn(this);
    ShowGraphic(toggleTransition == ToggleTransition::None);
    if (notify) onValueChanged.Invoke(m_isOn);
}

void Toggle::ShowGraphic(bool instant) {
    if (graphic) graphic->CrossFadeAlpha(m_isOn ? 1.f : 0.f, instant ? 0.f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!m_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic(true);
}

void Toggle::OnDestroy() {
    if (m_group) m_group->Unregister(this);
    Selectable::OnDestroy();
}

}  // namespace engine
