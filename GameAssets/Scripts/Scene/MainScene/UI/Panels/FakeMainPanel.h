#pragma once
#include "UI/AUIPanel.h"

namespace engine {
class RectTransform;
}

namespace Game::Scene::MainScene::UI {

// An empty panel that stands for the home screen in the navigation: the root and current panel
// whenever the player is at home, so the back action there reaches the scene's quit.
class FakeMainPanel : public Game::UI::AUIPanel {
public:
    static FakeMainPanel* Create(engine::RectTransform* parent);
    bool IsPlaceholder() const override { return true; }
};

}  // namespace Game::Scene::MainScene::UI
