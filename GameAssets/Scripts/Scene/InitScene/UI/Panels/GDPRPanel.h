#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class RectTransform;
}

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

    // The consent panel, hidden, under `parent` (a full-screen UI object).
    static GDPRPanel* Create(engine::RectTransform* parent);

private:
    uint64_t m_boundButtonId = 0;
};

}  // namespace Game::InitScene::UI
