#pragma once

#include "UI/AUIPopup.h"

namespace engine {
class RectTransform;
}

namespace Game::Scene::MainScene::UI {

// Placeholder until the screen is built: not registered with the UI manager (Create gives null).
class CharacterUnlockPopup : public Game::UI::AUIPopup {
public:
    void Init();
    void AnimateSlide(int golferId);

    // The screen, hidden, under `parent` (a full-screen UI object); null while it does not exist.
    static CharacterUnlockPopup* Create(engine::RectTransform* parent);
};

}  // namespace Game::Scene::MainScene::UI
