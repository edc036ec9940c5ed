#pragma once
#include <cstdint>

#include "UI/Popups/AClosablePopup.h"

namespace Game::UI {

// A question with accept and decline buttons. Closing it by any means counts as declining;
// both answer events are emptied whenever it is hidden, so callers subscribe after each opening.
class AConfirmPopup : public AClosablePopup {
public:
    PushButton* m_acceptButton = nullptr;
    PushButton* m_declineButton = nullptr;
    engine::Event<> onConfirm;
    engine::Event<> onDecline;

    PushButton* confirmButton() const { return m_acceptButton; }
    PushButton* declineButton() const { return m_declineButton; }

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;
    virtual void OnAcceptButtonPressed();
    virtual void OnDeclineButtonPressed();
    void OnClose() override;

private:
    uint64_t m_acceptId = 0;
    uint64_t m_declineId = 0;
};

}  // namespace Game::UI
