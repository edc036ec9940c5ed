#pragma once
// The reward popups over the real main scene, on the virtual clock, with rewarded videos that
// load at once and are watched to the end when a test enables them.
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AdsManagement/Scripts/AdsManager.h"
#include "AdsManagement/Scripts/SimulatedMediationSdk.h"
#include "Scene/MainScene/UI/MainSceneUIManager.h"
#include "UI/AUIManager.h"
#include "UI/Popups/ProcessingPopup.h"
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

    // Videos from now on wait for the test's answer through `finishVideo`.
    void HoldVideos() {
        AdsManagement::SimulatedMediationSdk::Instance()->presenter =
            [this](const std::string&, std::function<void(bool)> done) { finishVideo = std::move(done); };
    }
    void FinishVideo(bool watched) {
        auto done = std::move(finishVideo);
        finishVideo = nullptr;
        if (done) done(watched);
    }
    bool ProcessingShown() { return Shown(ui().m_processingPopup); }
    // The analytics SDK's design events so far whose name starts with `prefix`, in order.
    std::vector<std::string> SdkEvents(const std::string& prefix) const {
        std::vector<std::string> names;
        std::ifstream sdk(m_dir / "analytics_sdk.jsonl");
        for (std::string line; std::getline(sdk, line);) {
            const auto record = nlohmann::json::parse(line, nullptr, false);
            const std::string name = record.is_object() ? record.value("event", "") : "";
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        return names;
    }
    std::function<void(bool)> finishVideo;

    // Trusted time that reads `now` at this moment.
    static void TrustTime(uint32_t now) {
        Game::ApplicationManager::utcInitialized = true;
        Game::ApplicationManager::utcLaunchTime = now - (Game::ApplicationManager::utcTime() - Game::ApplicationManager::utcLaunchTime);
    }

};

}  // namespace rewardtest
