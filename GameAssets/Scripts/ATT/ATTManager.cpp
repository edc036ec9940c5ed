/*
 * Maps the scene chosen in m_initScene to its name and loads it on waking.
 */
#include "ATT/ATTManager.h"

#include "engine/core/SceneManager.h"

namespace Boot {

void ATTManager::Awake() {
    engine::SceneManager::Instance().LoadScene(Game::Scene::ASceneManager::SceneName(m_initScene));
}

}  // namespace Boot
