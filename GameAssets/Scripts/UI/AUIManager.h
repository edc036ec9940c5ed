#pragma once
#include "engine/core/Component.h"

namespace Game::Scene {
class ASceneManager;
}

namespace Game::UI {

// The scene's UI manager: owns the lookup of the scene's panels and popups.
class AUIManager : public engine::Component {
public:
    Scene::ASceneManager* sceneManager = nullptr;
    void SetSceneManager(Scene::ASceneManager* manager) { sceneManager = manager; }
};

}  // namespace Game::UI
