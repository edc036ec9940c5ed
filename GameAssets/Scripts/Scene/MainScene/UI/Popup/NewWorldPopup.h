#pragma once

#include "UI/Popups/AClosablePopup.h"

namespace engine {
class RectTransform;
}

namespace Game::Scene::MainScene::UI {

// Placeholder until the screen is built: not registered with the UI manager (Create gives null).
class NewWorldPopup : public Game::UI::AClosablePopup {
public:

    // The screen, hidden, under `parent` (a full-screen UI object); null while it does not exist.
    static NewWorldPopup* Create(engine::RectTransform* parent);
};

}  // namespace Game::Scene::MainScene::UI
