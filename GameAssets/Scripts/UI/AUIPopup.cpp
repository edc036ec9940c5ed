/*
 * Turns the enabling and disabling of the popup's object into events; Close runs OnClose before
 * hiding.
 */
#include "UI/AUIPopup.h"

#include "engine/core/GameObject.h"

namespace Game::UI {

void AUIPopup::OnEnable() { onPopupOpened.Invoke(this); }

void AUIPopup::OnDisable() { onPopupClosed.Invoke(this); }

void AUIPopup::Close() {
    OnClose();
    gameObject()->SetActive(false);
}

}  // namespace Game::UI
