/*
 * Routes the two buttons and the closing of the popup into onConfirm or onDecline. Close reaches
 * OnClose, which declines first and then fires onClosed; hiding the object afterwards leads to
 * OnDisable, which drops the remaining answer handlers.
 */
#include "UI/Popups/AConfirmPopup.h"

#include <utility>

namespace Game::UI {

void AConfirmPopup::Awake() {
    AClosablePopup::Awake();
    m_acceptId = Bind(m_acceptButton, this, &AConfirmPopup::OnAcceptButtonPressed);
    m_declineId = Bind(m_declineButton, this, &AConfirmPopup::OnDeclineButtonPressed);
}

void AConfirmPopup::OnDestroy() {
    Unbind(m_acceptButton, m_acceptId, this, &AConfirmPopup::OnAcceptButtonPressed);
    Unbind(m_declineButton, m_declineId, this, &AConfirmPopup::OnDeclineButtonPressed);
    AClosablePopup::OnDestroy();
}

// Cleared before the base raises onPopupClosed, so subscriptions made by its handlers survive.
void AConfirmPopup::OnDisable() {
    onConfirm.Clear();
    onDecline.Clear();
    AClosablePopup::OnDisable();
}

void AConfirmPopup::OnAcceptButtonPressed() { onConfirm.Invoke(); }

void AConfirmPopup::OnDeclineButtonPressed() {
    // Emptied before the handlers run, so a handler that closes the popup does not decline again.
    const engine::Event<> handlers = std::move(onDecline);
    // A moved-from event need not be empty.
    onDecline.Clear();
    handlers.Invoke();
}

void AConfirmPopup::OnClose() {
    OnDeclineButtonPressed();
    AClosablePopup::OnClose();
}

}  // namespace Game::UI
