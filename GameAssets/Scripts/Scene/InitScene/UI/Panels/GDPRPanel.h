#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Game::UI {
class PushButton;
}

namespace Game::InitScene {
class InitSceneManager;
}

namespace Game::InitScene::UI {

// The advertising-consent panel of the start-up scene: one accept button.
class GDPRPanel : public engine::Component {
public:
    engine::Event<bool> onGDPRAnswered;
    InitSceneManager* m_initSceneManager = nullptr;
    Game::UI::PushButton* m_acceptButton = nullptr;

    void Start() override;
    void OnDestroy() override;
    void OnAcceptButtonPressed();
};

}  // namespace Game::InitScene::UI
