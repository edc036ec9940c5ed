#include "UI/Popups/AClosablePopup.h"

#include <utility>

namespace Game::UI {

void AClosablePopup::Awake() { m_closeButtonId = Bind(m_closeButton, this, &AClosablePopup::OnCloseButtonPressed); }

void AClosablePopup::OnDestroy() { Unbind(m_closeButton, m_closeButtonId, this, &AClosablePopup::OnCloseButtonPressed); }

void AClosablePopup::OnClose() {
    // Emptied before the handlers run, so a handler that closes the popup again ends there.
    const engine::Event<> handlers = std::move(onClosed);
    onClosed.Clear();
    handlers.Invoke();
}

}  // namespace Game::UI
