#include "Scene/MainScene/UI/Popup/NewWorldPopup.h"

namespace Game::Scene::MainScene::UI {

NewWorldPopup* NewWorldPopup::Create(engine::RectTransform* /*parent*/) { return nullptr; }

}  // namespace Game::Scene::MainScene::UI
