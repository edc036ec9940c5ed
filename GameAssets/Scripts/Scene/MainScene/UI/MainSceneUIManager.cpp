/*
 * Narrows the base manager's controller with a run-time cast, so callers must expect null.
 */
#include "Scene/MainScene/UI/MainSceneUIManager.h"

#include "Scene/MainScene/MainSceneManager.h"

namespace Game::Scene::MainScene::UI {

MainSceneManager* MainSceneUIManager::sceneManager() const {
    return dynamic_cast<MainSceneManager*>(AUIManager::sceneManager);
}

}  // namespace Game::Scene::MainScene::UI
