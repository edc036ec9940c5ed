#pragma once

#include "Game/GameManager.h"
#include "UI/AUIPanel.h"

namespace engine {
class RectTransform;
}

namespace Game::Scene::MainScene::UI {

// Placeholder until the screen is built: not registered with the UI manager (Create gives null).
class GamePanel : public Game::UI::AUIPanel {
public:
    void OnFirstPlaygroundLanding();
    void OnOtherPlaygroundLanding();
    void OnHoleLanding(GameManager::HoleScores score);

    // The screen, hidden, under `parent` (a full-screen UI object); null while it does not exist.
    static GamePanel* Create(engine::RectTransform* parent);
};

}  // namespace Game::Scene::MainScene::UI
