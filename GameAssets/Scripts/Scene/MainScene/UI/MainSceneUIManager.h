#pragma once
#include "UI/AUIManager.h"

namespace Game::Scene::MainScene {
class MainSceneManager;
}

namespace Game::Scene::MainScene::UI {

// The main scene's UI manager: the base manager, with its scene controller typed as the main
// scene's (none when the controller is of another kind).
class MainSceneUIManager : public Game::UI::AUIManager {
public:
    MainSceneManager* sceneManager() const;
};

}  // namespace Game::Scene::MainScene::UI
