#pragma once
// The reward popups over the real main scene, on the virtual clock, with rewarded videos that
// load at once and are watched to the end when a test enables them.
#include <functional>
#include <string>

#include "AdsManagement/Scripts/AdsManager.h"
#include "AdsManagement/Scripts/SimulatedMediationSdk.h"
#include "Scene/MainScene/UI/MainSceneUIManager.h"
#include "UI/AUIManager.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/EventSystem.h"
#include "game/round/RoundFixture.h"

namespace rewardtest {

class RewardTest : public roundtest::RoundTest {
protected:
    void SetUp() override {
        RoundTest::SetUp();
        AdsManagement::AdsManager::Reset();
        engine::EventSystem::Instance().Reset();
        engine::TweenManager::Instance().KillAll();
        engine::Runtime::Instance().AddHook(engine::Phase::Update, [] {
            engine::TweenManager::Instance().Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
        });
    }
    void TearDown() override {
        engine::TweenManager::Instance().KillAll();
        AdsManagement::AdsManager::Reset();
        RoundTest::TearDown();
    }

    Game::Scene::MainScene::MainSceneManager& scene() { return *gm->m_mainSceneManager; }
    Game::UI::AUIManager& ui() { return *scene().m_UIManager; }
    template <class T>
    T* Popup() {
        return ui().GetPopup<T>();
    }
    static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

    // Trusted time that reads `now` at this moment.
    static void TrustTime(uint32_t now) {
        Game::ApplicationManager::utcInitialized = true;
        Game::ApplicationManager::utcLaunchTime = now - (Game::ApplicationManager::utcTime() - Game::ApplicationManager::utcLaunchTime);
    }

};

}  // namespace rewardtest
