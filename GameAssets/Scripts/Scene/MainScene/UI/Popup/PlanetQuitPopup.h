#pragma once

#include "UI/Popups/AConfirmPopup.h"

namespace engine {
class RectTransform;
}

namespace Game::Scene::MainScene::UI {

// Placeholder until the screen is built: not registered with the UI manager (Create gives null).
class PlanetQuitPopup : public Game::UI::AConfirmPopup {
public:
    void Initialize(int worldId);

    // The screen, hidden, under `parent` (a full-screen UI object); null while it does not exist.
    static PlanetQuitPopup* Create(engine::RectTransform* parent);
};

}  // namespace Game::Scene::MainScene::UI
