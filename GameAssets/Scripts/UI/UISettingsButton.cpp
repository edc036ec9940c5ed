#include "UI/UISettingsButton.h"

#include "UI/PushButton.h"
#include "engine/core/GameObject.h"

namespace Game::UI {

void UISettingsButton::Awake() {
    if (!m_button) m_button = gameObject()->GetComponent<PushButton>();
}

void UISettingsButton::SetState(bool enabled) {
    m_enabled = enabled;
    if (!m_button) m_button = gameObject()->GetComponent<PushButton>();
    if (!m_button) return;
    m_button->SetIcon(enabled ? m_enabledImage : m_disableImage);
    m_button->SetText(enabled ? m_enableTooltip : m_disableTooltip);
}

}  // namespace Game::UI
