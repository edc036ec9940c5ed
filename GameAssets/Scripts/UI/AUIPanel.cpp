#include "UI/AUIPanel.h"

#include "UI/AUIManager.h"
#include "UI/PushButton.h"

namespace Game::UI {

void AUIPanel::Awake() {
    if (!m_backButton) return;
    m_backButton->onClick.Add(this, &AUIPanel::OnBackButtonPressed);
    m_boundButtonId = m_backButton->GetInstanceID();
}

void AUIPanel::OnDestroy() {
    // The button may have gone first when the scene is torn down.
    if (m_backButton && engine::Object::IsAlive(m_boundButtonId))
        m_backButton->onClick.Remove(this, &AUIPanel::OnBackButtonPressed);
}

void AUIPanel::OnBackButtonPressed() {
    if (UIManager) UIManager->Back();
}

}  // namespace Game::UI
