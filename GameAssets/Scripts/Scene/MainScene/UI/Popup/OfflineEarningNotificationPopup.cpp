#include "Scene/MainScene/UI/Popup/OfflineEarningNotificationPopup.h"

namespace Game::Scene::MainScene::UI {

OfflineEarningNotificationPopup* OfflineEarningNotificationPopup::Create(engine::RectTransform* /*parent*/) { return nullptr; }

}  // namespace Game::Scene::MainScene::UI
