/*
 * Connects a scene's controller and its UI manager to the running application, or loads the boot
 * scene when the application is not initialized yet.
 */
#include "Scene/ASceneManager.h"

#include "ApplicationManager.h"
#include "UI/AUIManager.h"
#include "engine/core/SceneManager.h"

namespace Game::Scene {

const char* ASceneManager::SceneName(Scene scene) {
    switch (scene) {
        case Scene::MainScene: return "MainScene";
        case Scene::MainSceneEffects: return "MainSceneEffects";
        case Scene::InitScene: return "InitScene";
        case Scene::LoadingScene: return "LoadingScene";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "InitScene";
}

void ASceneManager::Awake() {
    if (ApplicationManager::isInitialized()) {
        ApplicationManager::SetCurrentSceneManager(this);
        if (m_UIManager) m_UIManager->SetSceneManager(this);
        return;
    }
    // The first scene of the build boots the game.
    engine::SceneManager::Instance().LoadScene("Boot");
}

}  // namespace Game::Scene
