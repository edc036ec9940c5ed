/*
 * Runs the real main scene inside a test: it resets the engine's shared state, loads the shipped
 * game data and steps frames of fixed length. SetUp creates only the application object, so a test
 * can still change settings before it calls BuildWorld, which starts the scene and fills gm and
 * ball. The helpers that tap, drive or read the planet go through gm and need that call first.
 * Game time advances only through Frames, on which Seconds, FramesUntil and Drive are built.
 */
#pragma once
// The main scene's play world over a fresh data folder, run headless on the virtual clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AdsManagement/Scripts/AdsManager.h"
#include "AdsManagement/Scripts/SimulatedMediationSdk.h"
#include "ApplicationManager.h"
#include "Game/CameraManager.h"
#include "Game/Entities/Ball.h"
#include "Game/GameManager.h"
#include "Game/PlanetManager.h"
#include "Game/ShotArea.h"
#include "GameAssets/Scenes/MainSceneWorld.h"
#include "Scene/MainScene/MainSceneManager.h"
#include "Scene/MainScene/UI/Panels/MainPanel.h"
#include "World/PlanetBuilder.h"
#include "World/PlaygroundMesh.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace roundtest {

constexpr double kFrame = 1.0 / 60.0;

class RoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Instance().Reset();
        engine::PhysicsWorld::Reset();
        engine::Time::Reset();
        Game::ApplicationManager::ResetStatics();
        // This event is static, so a handler left by an earlier test would still hold a pointer to
        // that test's destroyed fixture.
        GameManager::onRoundReport.Clear();
        // Process id and test name keep test processes that run side by side out of each other's
        // saves. The folder is also removed before use, because a crashed run never reaches
        // TearDown.
        m_dir = std::filesystem::temp_directory_path() /
                ("planetee_round_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        engine::Application::SetPersistentDataPath(m_dir.string());
        engine::Application::SetDataPath(std::string(PLANETEE_SOURCE_DIR) + "/GameAssets/Data");
        engine::PlayerPrefs::SetFilePath("");
        Game::GameDatas::SavedDatas::ResetDataLoaded();
        // A fixed seed gives each test the same random sequence, whatever ran before it.
        engine::Random::InitState(7);
        CreateShell();
    }
    void TearDown() override {
        engine::Runtime::Instance().Reset();
        Game::ApplicationManager::ResetStatics();
        GameManager::onRoundReport.Clear();
        engine::Time::timeScale = 1.f;
        engine::Time::fixedDeltaTime = 0.02f;
        std::filesystem::remove_all(m_dir);
    }

    // Loads everything into locals first and hands it over only when all of it succeeded. A failed
    // assert leaves m_app null, and as this runs within SetUp, gtest then skips the test body.
    void CreateShell() {
        auto config = std::make_unique<Game::GameConfig>();
        auto assets = std::make_unique<Game::GameAssets>();
        std::string error;
        ASSERT_TRUE(config->Load(engine::Application::dataPath(), error)) << error;
        ASSERT_TRUE(assets->Load(engine::Application::dataPath(), error)) << error;
        std::vector<std::string> planets;
        for (const auto& p : assets->planets) planets.push_back(p.templateName);
        ASSERT_TRUE(PlanetBuilder::LoadPlanets(planets, engine::Application::dataPath(), error)) << error;
        engine::ConstructionScope scope;
        m_app = engine::GameObject::Create("ApplicationManager")->AddComponent<Game::ApplicationManager>();
        // Must come before the move of assets below, which empties the local pointer. The move
        // keeps the object's address, so the pointer taken here stays valid.
        m_app->m_gameDatas = std::make_unique<Game::GameDatas>(assets.get());
        m_app->m_gameConfig = std::move(config);
        m_app->m_gameAssets = std::move(assets);
    }

    // Builds the play world and runs its first frame (start-up).
    void BuildWorld() {
        engine::Scene scene("MainScene");
        BuildMainSceneWorld(scene);
        gm = engine::Runtime::Instance().FindObjectOfType<GameManager>();
        // A failed assert leaves only this function; a test that called it directly carries on.
        ASSERT_NE(gm, nullptr);
        Frames(1);
        // Round tests play one round after another: the next one follows at once, as when the
        // end-of-round panel's coins are taken the moment it opens.
        if (nextRoundAtGameOver)
            gm->onGameOver.Add([this] {
                if (gm->m_mainSceneManager) gm->m_mainSceneManager->ResetGame();
            });
        ball = gm->m_ball;
        ASSERT_NE(ball, nullptr);
        ASSERT_NE(gm->m_planet, nullptr);
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Runtime::Instance().Frame(kFrame);
    }
    // Rounds to the nearest frame: 0.25 s gives 15 frames, and a quotient just under a whole
    // number loses none.
    static void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
    // Checks before the first frame, so a condition that already holds costs no time. The
    // condition is asked once more for the result and must therefore have no side effects.
    template <typename Pred>
    static bool FramesUntil(Pred done, double maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds / kFrame) && !done(); ++i) Frames(1);
        return done();
    }

    // Taps with the arrow standing at `angle` (the real press path of the shot area).
    void TapAt(float angle) {
        // No frame runs between these two lines, so the arrow cannot swing on before the press is
        // handled.
        gm->m_mainPanel->m_shotArrow->transform()->SetLocalRotation(angle);
        gm->m_shotArea->onPress.Invoke();
    }
    // Waits for the input, taps at `angle` and waits for the swing to launch the ball.
    void Drive(float angle) {
        Seconds(0.6);
        TapAt(angle);
        ASSERT_TRUE(FramesUntil([&] { return gm->gameState() == GameManager::GameState::Fairway; }, 4.0));
    }

    // Rewarded videos that load at once and are always watched to the end.
    void EnableVideos() {
        m_app->config().application.enableAds = true;
        engine::DeviceInfo::SetInternetReachable(true);
        auto* sdk = AdsManagement::SimulatedMediationSdk::Instance();
        // Even one after the other, the two delays take 0.15 s, within the 0.3 s waited after
        // InitializeAds.
        sdk->loadDelay = 0.1f;
        sdk->initializeDelay = 0.05f;
        sdk->presenter = [](const std::string&, std::function<void(bool)> done) { done(true); };
        AdsManagement::AdsManager::Initialize([](bool) {});
        Seconds(0.1);
        AdsManagement::AdsManager::InitializeAds();
        Seconds(0.3);
        ASSERT_TRUE(Game::ApplicationManager::canWatchRewardedVideo());
    }

    Game::GameDatas& datas() { return m_app->datas(); }
    Game::GameConfig::GameSettings& settings() { return m_app->config().game; }
    engine::Vector2 centre() const {
        const engine::Vector3 c = gm->m_planet->transform()->position();
        return {c.x, c.y};
    }

    // Read once by BuildWorld; setting it later has no effect.
    bool nextRoundAtGameOver = false;
    std::filesystem::path m_dir;
    Game::ApplicationManager* m_app = nullptr;
    GameManager* gm = nullptr;
    Ball* ball = nullptr;
};

}  // namespace roundtest
