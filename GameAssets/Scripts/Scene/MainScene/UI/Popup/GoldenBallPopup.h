#pragma once

#include "UI/Popups/AClosablePopup.h"

namespace engine {
class RectTransform;
}

namespace Game::Scene::MainScene::UI {

// Tells the player that a golden ball was handed out for the next drive. It closes with its
// close button or the back action.
class GoldenBallPopup : public Game::UI::AClosablePopup {
public:
    // The screen, hidden, under `parent` (a full-screen UI object).
    static GoldenBallPopup* Create(engine::RectTransform* parent);
};

}  // namespace Game::Scene::MainScene::UI
