#include "InitScene.h"

#include "ATT/ATTManager.h"
#include "ApplicationManager.h"
#include "AuthoredData.h"
#include "Scene/InitScene/InitSceneManager.h"
#include "Scene/InitScene/UI/Panels/GDPRPanel.h"
#include "SimulatedMediationSdk.h"
#include "UI/LoadingScreen.h"
#include "UI/RewardedVideoPlaceholder.h"
#include "UI/UISounds.h"
#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Game::Scenes {

void BuildBootScene(engine::Scene&) { engine::GameObject::Create("ATTManager")->AddComponent<Boot::ATTManager>(); }

void BuildInitScene(engine::Scene&) {
    // The loading screen comes first: the shell shows the boot splash on it as it is created.
    UI::LoadingScreen::Create();

    engine::GameObject* shell = engine::GameObject::Create("ApplicationManager");
    auto* app = shell->AddComponent<ApplicationManager>();
    app->m_gameConfig = TakeConfig();
    app->m_gameAssets = TakeAssets();
    app->m_gameDatas = std::make_unique<GameDatas>(app->m_gameAssets.get());
    if (!engine::App::options().timeServiceUrl.empty())
        ApplicationManager::timeServiceUrl = engine::App::options().timeServiceUrl;
    // The interface sounds ride on the shell, which survives every scene change.
    UI::UISounds::Create(shell);
    // A shown rewarded video plays on the full-screen placeholder until the player answers it.
    AdsManagement::SimulatedMediationSdk::Instance()->presenter = &UI::RewardedVideoPlaceholder::Present;

    auto* controller = engine::GameObject::Create("InitSceneManager")->AddComponent<InitScene::InitSceneManager>();
    controller->m_sceneNameToLoadAfterInit = engine::App::options().scene;

    auto* canvas = engine::Canvas::Create("InitCanvas", 10);
    controller->m_gdprPanel = InitScene::UI::GDPRPanel::Create(canvas->rectTransform());
    controller->m_gdprPanel->m_initSceneManager = controller;
}

}  // namespace Game::Scenes
