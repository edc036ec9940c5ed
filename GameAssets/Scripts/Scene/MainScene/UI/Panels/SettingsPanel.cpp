#include "Scene/MainScene/UI/Panels/SettingsPanel.h"

namespace Game::Scene::MainScene::UI {

SettingsPanel* SettingsPanel::Create(engine::RectTransform* /*parent*/) { return nullptr; }

}  // namespace Game::Scene::MainScene::UI
