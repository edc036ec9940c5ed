#include "Scene/MainScene/UI/Panels/GamePanel.h"

namespace Game::Scene::MainScene::UI {

void GamePanel::OnFirstPlaygroundLanding() {}

void GamePanel::OnOtherPlaygroundLanding() {}

void GamePanel::OnHoleLanding(GameManager::HoleScores /*score*/) {}

GamePanel* GamePanel::Create(engine::RectTransform* /*parent*/) { return nullptr; }

}  // namespace Game::Scene::MainScene::UI
