#pragma once
#include <cstdint>

#include "UI/AUIPopup.h"

namespace engine {
class RectTransform;
}

namespace Game::Scene::MainScene::UI {

// Placeholder until the screen is built: not registered with the UI manager (Create gives null).
class JackpotPopup : public Game::UI::AUIPopup {
public:
    void SetLastEarnedCoin(uint64_t lastEarnedCoins);

    // The screen, hidden, under `parent` (a full-screen UI object); null while it does not exist.
    static JackpotPopup* Create(engine::RectTransform* parent);
};

}  // namespace Game::Scene::MainScene::UI
