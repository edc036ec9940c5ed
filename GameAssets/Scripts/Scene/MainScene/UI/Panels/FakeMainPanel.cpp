/*
 * Builds an object under the given parent, puts the panel component on it and returns it inactive,
 * so showing it is left to other code.
 */
#include "Scene/MainScene/UI/Panels/FakeMainPanel.h"

#include "UI/UIFactory.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Game::Scene::MainScene::UI {

FakeMainPanel* FakeMainPanel::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = Game::UI::UIFactory::Fill("FakeMainPanel", parent);
    auto* panel = root->gameObject()->AddComponent<FakeMainPanel>();
    root->gameObject()->SetActive(false);
    return panel;
}

}  // namespace Game::Scene::MainScene::UI
