#include "Scene/MainScene/UI/Popup/Jackpot/JackpotPopup.h"

namespace Game::Scene::MainScene::UI {

void JackpotPopup::SetLastEarnedCoin(uint64_t /*lastEarnedCoins*/) {}

JackpotPopup* JackpotPopup::Create(engine::RectTransform* /*parent*/) { return nullptr; }

}  // namespace Game::Scene::MainScene::UI
