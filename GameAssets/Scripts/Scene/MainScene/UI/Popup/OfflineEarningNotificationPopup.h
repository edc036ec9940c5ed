#pragma once

#include "UI/Popups/AConfirmPopup.h"

namespace engine {
class RectTransform;
}

namespace Game::Scene::MainScene::UI {

// Placeholder until the screen is built: not registered with the UI manager (Create gives null).
class OfflineEarningNotificationPopup : public Game::UI::AConfirmPopup {
public:

    // The screen, hidden, under `parent` (a full-screen UI object); null while it does not exist.
    static OfflineEarningNotificationPopup* Create(engine::RectTransform* parent);
};

}  // namespace Game::Scene::MainScene::UI
