#pragma once
#include <cstdint>

#include "UI/Popups/AConfirmPopup.h"

namespace engine {
class RectTransform;
}

namespace Game::Scene::MainScene::UI {

// Asked once, after the first offline earnings: whether to be reminded when coins pile up while
// away. Yes turns the reminder on; no, the close button or the back action leave it off.
class OfflineEarningNotificationPopup : public Game::UI::AConfirmPopup {
public:
    void OnAcceptButtonPressed() override;
    void Awake() override;
    void OnDestroy() override;

    static OfflineEarningNotificationPopup* Create(engine::RectTransform* parent);

private:
    // The decline button also closes the question, after its answer has been given.
    void CloseAfterDecline() { Close(); }
    uint64_t m_declineCloseId = 0;
};

}  // namespace Game::Scene::MainScene::UI
