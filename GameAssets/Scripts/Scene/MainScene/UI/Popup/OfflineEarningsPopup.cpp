#include "Scene/MainScene/UI/Popup/OfflineEarningsPopup.h"

namespace Game::Scene::MainScene::UI {

void OfflineEarningsPopup::SetEarning(uint64_t /*earning*/) {}

OfflineEarningsPopup* OfflineEarningsPopup::Create(engine::RectTransform* /*parent*/) { return nullptr; }

}  // namespace Game::Scene::MainScene::UI
