#include "Scene/MainScene/UI/Panels/ClubHousePanel/ClubHousePanel.h"

namespace Game::Scene::MainScene::UI {

void ClubHousePanel::Init() {}

void ClubHousePanel::OnWorldUpdate() {}

ClubHousePanel* ClubHousePanel::Create(engine::RectTransform* /*parent*/) { return nullptr; }

}  // namespace Game::Scene::MainScene::UI
