#pragma once
#include <cstdint>

#include "UI/AUIPopup.h"

namespace engine {
class RectTransform;
}

namespace Game::Scene::MainScene::UI {

// Placeholder until the screen is built: not registered with the UI manager (Create gives null).
class OfflineEarningsPopup : public Game::UI::AUIPopup {
public:
    void SetEarning(uint64_t earning);

    // The screen, hidden, under `parent` (a full-screen UI object); null while it does not exist.
    static OfflineEarningsPopup* Create(engine::RectTransform* parent);
};

}  // namespace Game::Scene::MainScene::UI
