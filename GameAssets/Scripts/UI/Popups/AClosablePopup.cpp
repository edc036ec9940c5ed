#include "UI/Popups/AClosablePopup.h"

namespace Game::UI {

void AClosablePopup::Awake() { m_closeButtonId = Bind(m_closeButton, this, &AClosablePopup::OnCloseButtonPressed); }

void AClosablePopup::OnDestroy() { Unbind(m_closeButton, m_closeButtonId, this, &AClosablePopup::OnCloseButtonPressed); }

void AClosablePopup::OnClose() {
    onClosed.Invoke();
    onClosed.Clear();
}

}  // namespace Game::UI
