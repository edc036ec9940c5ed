#include "Scene/MainScene/UI/Popup/CharacterUnlockPopup.h"

namespace Game::Scene::MainScene::UI {

void CharacterUnlockPopup::Init() {}

void CharacterUnlockPopup::AnimateSlide(int) {}

CharacterUnlockPopup* CharacterUnlockPopup::Create(engine::RectTransform* /*parent*/) { return nullptr; }

}  // namespace Game::Scene::MainScene::UI
