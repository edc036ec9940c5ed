#pragma once
// The main scene with its screens over a fresh data folder, rewarded videos from the simulated
// SDK whose presenter the test holds, on the virtual clock.
#include <functional>
#include <string>

#include "AdsManagement/Scripts/AdsManager.h"
#include "AdsManagement/Scripts/SimulatedMediationSdk.h"
#include "Scene/MainScene/UI/MainSceneUIManager.h"
#include "UI/PushButton.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/tween/TweenManager.h"
#include "game/round/RoundFixture.h"

namespace roundtest {

class RoundUITest : public RoundTest {
protected:
    void SetUp() override {
        RoundTest::SetUp();
        AdsManagement::AdsManager::Reset();
        engine::DeviceInfo::SetInternetReachable(true);
        engine::TweenManager::Instance().KillAll();
        engine::Runtime::Instance().AddHook(engine::Phase::Update, [] {
            engine::TweenManager::Instance().Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
        });
        BuildSceneWorld();
    }
    // The play world as the active scene, so that what looks for it there (the built-in
    // player) finds it.
    void BuildSceneWorld() {
        engine::SceneManager& scenes = engine::SceneManager::Instance();
        scenes.Register("MainScene", [](engine::Scene& scene) { BuildMainSceneWorld(scene); });
        scenes.LoadScene("MainScene");
        gm = engine::Runtime::Instance().FindObjectOfType<GameManager>();
        ASSERT_NE(gm, nullptr);
        Frames(1);
        // The next round follows at once, as when the end-of-round panel is left the moment it opens.
        gm->onGameOver.Add([this] { scene()->ResetGame(); });
        ball = gm->m_ball;
        ASSERT_NE(ball, nullptr);
    }
    void TearDown() override {
        engine::TweenManager::Instance().KillAll();
        AdsManagement::AdsManager::Reset();
        RoundTest::TearDown();
    }

    // Rewarded videos become available; each show waits for the test's answer through `answer`.
    void EnableVideos() {
        engine::PlayerPrefs::SetInt("GDPRAnswered", 1);
        sdk = AdsManagement::SimulatedMediationSdk::Instance();
        sdk->loadDelay = 0.1f;
        sdk->initializeDelay = 0.05f;
        sdk->presenter = [this](const std::string&, std::function<void(bool)> done) {
            ++shows;
            answer = std::move(done);
        };
        AdsManagement::AdsManager::Initialize([](bool) {});
        Seconds(0.1);
        AdsManagement::AdsManager::InitializeAds();
        ASSERT_TRUE(FramesUntil([] { return Game::ApplicationManager::canWatchRewardedVideo(); }, 2.0));
    }
    // Delivers the held video's outcome (watched to the end or not), once.
    void Answer(bool watched) {
        auto done = std::move(answer);
        answer = nullptr;
        if (done) done(watched);
    }

    Game::Scene::MainScene::MainSceneManager* scene() const { return gm->m_mainSceneManager; }
    Game::UI::AUIManager* ui() const { return scene()->m_UIManager; }
    template <class T>
    T* Panel() const {
        return ui()->GetPanel<T>();
    }
    template <class T>
    T* Popup() const {
        return ui()->GetPopup<T>();
    }
    static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    static bool Pressable(const Game::UI::PushButton* b) { return Shown(b) && b->isInteractable(); }
    // What a tap on the button runs (its handlers), whether or not a finger could reach it.
    static void Click(Game::UI::PushButton* b) { b->onClick.Invoke(); }

    PlaygroundMesh* AnyGreen() const {
        for (PlaygroundMesh* g : engine::Runtime::Instance().FindObjectsOfType<PlaygroundMesh>())
            if (!g->isFlying && g->pole()) return g;
        return nullptr;
    }
    // A drive that comes to rest on a green, then a missed putt: the retry offer opens.
    void MissAPutt() {
        PlaygroundMesh* green = AnyGreen();
        ASSERT_NE(green, nullptr);
        Drive(20.f);
        gm->PlaygroundLanding(green);
        ASSERT_EQ(gm->gameState(), GameManager::GameState::Playground);
        // The ball stays where the test put it: no landing of its own interferes.
        ball->body->SetSimulated(false);
        gm->PlaygroundLanding(green);
    }

    AdsManagement::SimulatedMediationSdk* sdk = nullptr;
    std::function<void(bool)> answer;
    int shows = 0;
};

}  // namespace roundtest
