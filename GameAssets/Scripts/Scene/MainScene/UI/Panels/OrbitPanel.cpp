#include "Scene/MainScene/UI/Panels/OrbitPanel.h"

namespace Game::Scene::MainScene::UI {

OrbitPanel* OrbitPanel::Create(engine::RectTransform* /*parent*/) { return nullptr; }

}  // namespace Game::Scene::MainScene::UI
