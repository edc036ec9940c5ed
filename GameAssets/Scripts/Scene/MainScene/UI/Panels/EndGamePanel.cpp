#include "Scene/MainScene/UI/Panels/EndGamePanel.h"

namespace Game::Scene::MainScene::UI {

void EndGamePanel::SetScore(int, int, int, GameManager::HoleScores, WorldElement::WorldElementType) {}

void EndGamePanel::Close() {}

EndGamePanel* EndGamePanel::Create(engine::RectTransform* /*parent*/) { return nullptr; }

}  // namespace Game::Scene::MainScene::UI
