#pragma once

#include "UI/AUIPanel.h"

namespace engine {
class RectTransform;
}

namespace Game::Scene::MainScene::UI {

// Placeholder until the screen is built: not registered with the UI manager (Create gives null).
class ShopPanel : public Game::UI::AUIPanel {
public:

    // The screen, hidden, under `parent` (a full-screen UI object); null while it does not exist.
    static ShopPanel* Create(engine::RectTransform* parent);
};

}  // namespace Game::Scene::MainScene::UI
