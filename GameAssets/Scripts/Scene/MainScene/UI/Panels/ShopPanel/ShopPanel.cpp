#include "Scene/MainScene/UI/Panels/ShopPanel/ShopPanel.h"

namespace Game::Scene::MainScene::UI {

ShopPanel* ShopPanel::Create(engine::RectTransform* /*parent*/) { return nullptr; }

}  // namespace Game::Scene::MainScene::UI
