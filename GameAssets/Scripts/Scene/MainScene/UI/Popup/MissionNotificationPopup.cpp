#include "Scene/MainScene/UI/Popup/MissionNotificationPopup.h"

namespace Game::Scene::MainScene::UI {

void MissionNotificationPopup::CompletedMission(const GameAssets::MissionData&, int) {}

MissionNotificationPopup* MissionNotificationPopup::Create(engine::RectTransform* /*parent*/) { return nullptr; }

}  // namespace Game::Scene::MainScene::UI
