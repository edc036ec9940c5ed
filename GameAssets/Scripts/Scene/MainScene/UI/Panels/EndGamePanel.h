#pragma once

#include "Game/GameManager.h"
#include "Game/Entities/WorldElement.h"
#include "UI/AUIPanel.h"

namespace engine {
class RectTransform;
}

namespace Game::Scene::MainScene::UI {

// Placeholder until the screen is built: not registered with the UI manager (Create gives null).
class EndGamePanel : public Game::UI::AUIPanel {
public:
    void SetScore(int score, int earnedCoins, int earnedDiamonds, GameManager::HoleScores holeScore, WorldElement::WorldElementType elementType);
    void Close();

    // The screen, hidden, under `parent` (a full-screen UI object); null while it does not exist.
    static EndGamePanel* Create(engine::RectTransform* parent);
};

}  // namespace Game::Scene::MainScene::UI
