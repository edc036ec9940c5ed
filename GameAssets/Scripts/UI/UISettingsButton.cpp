/*
 * Shows a setting's on or off state on the push button of the same object by swapping its icon,
 * its text and, when both sprites are set, its background.
 */
#include "UI/UISettingsButton.h"

#include "UI/PushButton.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace Game::UI {

void UISettingsButton::Awake() {
    if (!m_button) m_button = gameObject()->GetComponent<PushButton>();
}

void UISettingsButton::SetState(bool enabled) {
    m_enabled = enabled;
    // Covers a SetState call that comes before Awake has found the button.
    if (!m_button) m_button = gameObject()->GetComponent<PushButton>();
    if (!m_button) return;
    m_button->SetIcon(enabled ? m_enabledImage : m_disableImage);
    m_button->SetText(enabled ? m_enableTooltip : m_disableTooltip);
    // An option that is off wears the grey button.
    auto* background = dynamic_cast<engine::Image*>(m_button->targetGraphic);
    if (background && m_onBackground && m_offBackground) background->SetSprite(enabled ? m_onBackground : m_offBackground);
}

}  // namespace Game::UI
