#include "Scene/MainScene/UI/Popup/PlanetQuitPopup.h"

namespace Game::Scene::MainScene::UI {

void PlanetQuitPopup::Initialize(int /*worldId*/) {}

PlanetQuitPopup* PlanetQuitPopup::Create(engine::RectTransform* /*parent*/) { return nullptr; }

}  // namespace Game::Scene::MainScene::UI
