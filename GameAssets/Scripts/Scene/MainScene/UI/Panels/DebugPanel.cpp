#include "Scene/MainScene/UI/Panels/DebugPanel.h"

namespace Game::Scene::MainScene::UI {

DebugPanel* DebugPanel::Create(engine::RectTransform* /*parent*/) { return nullptr; }

}  // namespace Game::Scene::MainScene::UI
