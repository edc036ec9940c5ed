#pragma once
#include <cstdint>

#include "UI/Popups/AClosablePopup.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace Game::Scene::MainScene::UI {

// Announces, at the end of a round, that the next planet has been unlocked. Informational: the
// back action does not close it; its close button plays the closing animation first.
class NewWorldPopup : public Game::UI::AClosablePopup {
public:
    // Set in the scene.
    engine::RectTransform* m_panelContainer = nullptr;
    engine::RectTransform* m_sunBurst = nullptr;
    engine::Image* m_worldOverviewImage = nullptr;

    bool IsClosable() override { return false; }
    void OnCloseButtonPressed() override;

    // The screen, hidden, under `parent` (a full-screen UI object).
    static NewWorldPopup* Create(engine::RectTransform* parent);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void KillTweens();
    bool m_closing = false;
};

}  // namespace Game::Scene::MainScene::UI
