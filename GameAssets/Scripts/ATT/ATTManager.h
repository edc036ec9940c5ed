#pragma once
#include "Scene/ASceneManager.h"
#include "engine/core/Component.h"

namespace Boot {

// The first scene's only component: opens the start-up scene at once.
class ATTManager : public engine::Component {
public:
    Game::Scene::ASceneManager::Scene m_initScene = Game::Scene::ASceneManager::Scene::InitScene;
    void Awake() override;
};

}  // namespace Boot
