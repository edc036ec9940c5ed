#pragma once
#include <string>

#include "Scene/ASceneManager.h"

namespace Game::InitScene {

namespace UI {
class GDPRPanel;
}

// Orders the boot in the start-up scene: load the saved data, start the ad SDK, ask for
// advertising consent once, run the shell's boot sequence, then load the main scene.
class InitSceneManager : public Scene::ASceneManager {
public:
    Scene m_sceneToLoadAfterInit = Scene::MainScene;
    // When set, this scene is opened after the boot instead (the --scene option).
    std::string m_sceneNameToLoadAfterInit;
    UI::GDPRPanel* m_gdprPanel = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnGameDatasLoaded();
    void OnAdsInitilized(bool shouldShowGDPR);
    void OnGDPRPopupAnswered(bool answer);
    void ContinueLoading();

private:
    engine::Routine LoadSceneAfterDelay(float delay);
};

}  // namespace Game::InitScene
