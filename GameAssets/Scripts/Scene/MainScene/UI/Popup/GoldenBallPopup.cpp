#include "Scene/MainScene/UI/Popup/GoldenBallPopup.h"

namespace Game::Scene::MainScene::UI {

GoldenBallPopup* GoldenBallPopup::Create(engine::RectTransform* /*parent*/) { return nullptr; }

}  // namespace Game::Scene::MainScene::UI
