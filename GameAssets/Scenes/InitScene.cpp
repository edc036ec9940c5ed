#include "InitScene.h"

#include "ATT/ATTManager.h"
#include "ApplicationManager.h"
#include "AuthoredData.h"
#include "Scene/InitScene/InitSceneManager.h"
#include "Scene/InitScene/UI/Panels/GDPRPanel.h"
#include "UI/LoadingScreen.h"
#include "engine/app/App.h"
#include "engine/core/GameObject.h"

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

    engine::GameObject* panel = engine::GameObject::Create("GDPRPanel");
    controller->m_gdprPanel = panel->AddComponent<InitScene::UI::GDPRPanel>();
    controller->m_gdprPanel->m_initSceneManager = controller;
    panel->SetActive(false);
}

}  // namespace Game::Scenes
