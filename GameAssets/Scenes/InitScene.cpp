#include "InitScene.h"

#include "ATT/ATTManager.h"
#include "ApplicationManager.h"
#include "AuthoredData.h"
#include "Scene/InitScene/InitSceneManager.h"
#include "Scene/InitScene/UI/Panels/GDPRPanel.h"
#include "UI/LoadingScreen.h"
#include "engine/app/App.h"
#include "SimulatedMediationSdk.h"
#include "UI/RewardedVideoPlaceholder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Canvas.h"

namespace Game::Scenes {

void BuildBootScene(engine::Scene&) { engine::GameObject::Create("ATTManager")->AddComponent<Boot::ATTManager>(); }

void BuildInitScene(engine::Scene&) {
    engine::GameObject* shell = engine::GameObject::Create("ApplicationManager");
    auto* app = shell->AddComponent<ApplicationManager>();
    app->m_gameConfig = TakeConfig();
    app->m_gameAssets = TakeAssets();
    app->m_gameDatas = std::make_unique<GameDatas>(app->m_gameAssets.get());
    if (!engine::App::options().timeServiceUrl.empty())
        ApplicationManager::timeServiceUrl = engine::App::options().timeServiceUrl;

    engine::GameObject::Create("LoadingScreen")->AddComponent<UI::LoadingScreen>();

    auto* controller = engine::GameObject::Create("InitSceneManager")->AddComponent<InitScene::InitSceneManager>();
    controller->m_sceneNameToLoadAfterInit = engine::App::options().scene;

    auto* canvas = engine::Canvas::Create("InitCanvas", 10);
    controller->m_gdprPanel = InitScene::UI::GDPRPanel::Create(canvas->rectTransform());
    controller->m_gdprPanel->m_initSceneManager = controller;
}

}  // namespace Game::Scenes
