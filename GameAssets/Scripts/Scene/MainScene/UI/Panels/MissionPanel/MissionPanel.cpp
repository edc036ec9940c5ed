#include "Scene/MainScene/UI/Panels/MissionPanel/MissionPanel.h"

namespace Game::Scene::MainScene::UI {

MissionPanel* MissionPanel::Create(engine::RectTransform* /*parent*/) { return nullptr; }

}  // namespace Game::Scene::MainScene::UI
