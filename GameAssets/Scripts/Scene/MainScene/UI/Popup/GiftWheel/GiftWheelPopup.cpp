#include "Scene/MainScene/UI/Popup/GiftWheel/GiftWheelPopup.h"

namespace Game::Scene::MainScene::UI {

GiftWheelPopup* GiftWheelPopup::Create(engine::RectTransform* /*parent*/) { return nullptr; }

}  // namespace Game::Scene::MainScene::UI
