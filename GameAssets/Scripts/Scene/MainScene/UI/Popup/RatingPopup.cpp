#include "Scene/MainScene/UI/Popup/RatingPopup.h"

namespace Game::Scene::MainScene::UI {

RatingPopup* RatingPopup::Create(engine::RectTransform* /*parent*/) { return nullptr; }

}  // namespace Game::Scene::MainScene::UI
