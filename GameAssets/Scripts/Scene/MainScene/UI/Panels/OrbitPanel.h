#pragma once

#include "UI/AUIPanel.h"

namespace engine {
class RectTransform;
}

namespace Game::Scene::MainScene::UI {

// Placeholder until the screen is built: not registered with the UI manager (Create gives null).
class OrbitPanel : public Game::UI::AUIPanel {
public:

    // The screen, hidden, under `parent` (a full-screen UI object); null while it does not exist.
    static OrbitPanel* Create(engine::RectTransform* parent);
};

}  // namespace Game::Scene::MainScene::UI
