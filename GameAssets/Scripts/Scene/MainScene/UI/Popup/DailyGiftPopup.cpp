#include "Scene/MainScene/UI/Popup/DailyGiftPopup.h"

namespace Game::Scene::MainScene::UI {

DailyGiftPopup* DailyGiftPopup::Create(engine::RectTransform* /*parent*/) { return nullptr; }

}  // namespace Game::Scene::MainScene::UI
