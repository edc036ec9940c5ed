// The start-up scene as the game builds it: the boot splash, the loading screen's text, the
// interface sounds that outlive it and the rewarded-video placeholder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "ApplicationManager.h"
#include "SimulatedMediationSdk.h"
#include "Scenes/AuthoredData.h"
#include "Scenes/InitScene.h"
#include "UI/LoadingScreen.h"
#include "UI/PushButton.h"
#include "UI/RewardedVideoPlaceholder.h"
#include "UI/UISounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Assets.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// Simulated seconds per frame. The tests turn a time into a frame count by dividing by it, and the
// cast to int drops any fraction.
constexpr double kFrame = 1.0 / 60.0;

// Each test begins one frame after the start-up scene was loaded, on a headless display and with a
// data folder of its own. Time moves only when a test calls Frames, so a wait costs no wall-clock
// delay.
class InitSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The runtime and the manager's statics belong to the process, not to the test, so they
        // are reset both here and in TearDown.
        engine::Runtime::Instance().Reset();
        Game::ApplicationManager::ResetStatics();
        // The process id keeps parallel runs apart and the test name keeps tests of one run apart;
        // a folder left under the same name is removed before use.
        m_dir = std::filesystem::temp_directory_path() / ("planetee_init_" + std::to_string(::getpid()) + "_" +
                                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        engine::Application::SetPersistentDataPath(m_dir.string());
        engine::Application::SetDataPath(std::string(PLANETEE_SOURCE_DIR) + "/GameAssets/Data");
        engine::PlayerPrefs::SetFilePath("");
        Game::GameDatas::SavedDatas::ResetDataLoaded();
        // Read ahead of the first ASSERT: a fatal failure in SetUp skips the test body but still
        // runs TearDown, which writes this value back to the process-wide audio folder.
        m_folder = engine::AudioClip::folder();
        engine::AudioClip::SetFolder(std::string(PLANETEE_BINARY_DIR) + "/assets/audio");
        engine::Display::Options options;
        options.headless = true;
        ASSERT_TRUE(engine::Display::Open(options));
        ASSERT_TRUE(engine::Assets::LoadManifest(std::string(PLANETEE_BINARY_DIR) + "/assets/art/manifest.json"));
        if (std::getenv("PLANETEE_GALLERY_SHOTS"))  // drawn only for screenshots: it costs time
            engine::Runtime::Instance().AddHook(engine::Phase::Render, [] { engine::RenderSystem::Instance().Render(); });
        std::string error;
        ASSERT_TRUE(Game::Scenes::PreloadAuthoredData(engine::Application::dataPath(), error)) << error;
        auto& scenes = engine::SceneManager::Instance();
        scenes.Register("InitScene", Game::Scenes::BuildInitScene);
        // A scene holding a single bare object. Loading it makes the start-up scene go while
        // adding no interface object that a test could mistake for a survivor.
        scenes.Register("Elsewhere", [](engine::Scene&) { engine::GameObject::Create("Nothing"); });
        scenes.LoadScene("InitScene");
        Frames(1);
    }
    void TearDown() override {
        // Tweens sit in a singleton that Frames steps separately from the runtime, so they are
        // ended here by their own call, ahead of the runtime's reset.
        engine::TweenManager::Instance().KillAll();
        engine::Runtime::Instance().Reset();
        Game::ApplicationManager::ResetStatics();
        engine::AudioClip::SetFolder(m_folder);
        engine::Display::Close();
        std::filesystem::remove_all(m_dir);
    }
    // With PLANETEE_GALLERY_SHOTS set to a folder, the screen is saved there for a look by eye.
    static void Shot(const char* name) {
        // The same variable decides in SetUp whether the render hook is added, so a shot is taken
        // only in runs that draw.
        const char* folder = std::getenv("PLANETEE_GALLERY_SHOTS");
        if (!folder) return;
        EXPECT_TRUE(engine::Display::SaveScreenshot(std::string(folder) + "/" + name + ".png"));
    }
    // The runtime's frame comes first because the tween update takes its deltas from Time;
    // swapped, tweens would advance by the previous frame's step.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Runtime::Instance().Frame(kFrame);
            engine::TweenManager::Instance().Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
        }
    }
    // A missing loading screen counts as not shown. Only the object's own active flag is read,
    // whatever the state of its parents.
    static bool LoadingScreenShown() {
        auto* s = Game::UI::LoadingScreen::singleton();
        return s && s->gameObject()->activeSelf();
    }

    std::filesystem::path m_dir;
    std::string m_folder;
};

// The shell's creation shows the splash on the loading screen for the configured time, then
// fades it; afterwards a Show puts its text on the screen.
TEST_F(InitSceneTest, TheBootSplashShowsForItsTimeAndShowPutsTheTextOnScreen) {
    auto* screen = Game::UI::LoadingScreen::singleton();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->m_viewPortFront, nullptr);
    EXPECT_TRUE(Game::UI::LoadingScreen::isSplashActive());
    EXPECT_TRUE(LoadingScreenShown());
    EXPECT_TRUE(screen->m_viewPortFront->gameObject()->activeInHierarchy());
    Shot("boot_splash");
    const float duration = static_cast<float>(Game::ApplicationManager::config().application.splashScreenDuration);
    // Stops just short of the end: a 2 s splash gives (2 - 0.1) * 60, about 114 frames, and the
    // splash must still be active then.
    Frames(static_cast<int>((duration - 0.1f) / kFrame));
    EXPECT_TRUE(Game::UI::LoadingScreen::isSplashActive());
    // Some 30 frames more, which passes the configured end by about 0.4 s; the fade has to finish
    // within that margin.
    Frames(static_cast<int>(0.5 / kFrame));
    EXPECT_FALSE(Game::UI::LoadingScreen::isSplashActive());
    EXPECT_FALSE(LoadingScreenShown());

    Game::UI::LoadingScreen::Show("Travelling to Mars...");
    Frames(1);
    Shot("loading_travel");
    EXPECT_TRUE(LoadingScreenShown());
    ASSERT_NE(screen->m_loadingText, nullptr);
    EXPECT_TRUE(screen->m_loadingText->gameObject()->activeInHierarchy());
    EXPECT_EQ(screen->m_loadingText->text(), "Travelling to Mars...");
    ASSERT_NE(screen->m_loader, nullptr);
    EXPECT_TRUE(screen->m_loader->activeInHierarchy());
}

// The interface sounds live through scene changes: a button press in another scene clicks.
TEST_F(InitSceneTest, InterfaceSoundsOutliveTheStartUpScene) {
    // Kept to compare addresses after the scene change: an equal pointer shows that this very
    // object survived.
    Game::UI::UISounds* sounds = Game::UI::UISounds::singleton();
    ASSERT_NE(sounds, nullptr);
    engine::SceneManager::Instance().LoadScene("Elsewhere");
    Frames(2);
    ASSERT_EQ(Game::UI::UISounds::singleton(), sounds);
    ASSERT_NE(sounds->m_clicSound, nullptr);
    // Silenced first, so that a playing sound at the end can only come from the click below.
    sounds->m_clicSound->Stop();
    Game::UI::PushButton* button;
    {
        engine::ConstructionScope scope;
        engine::GameObject* go = engine::GameObject::Create("Button");
        button = go->AddComponent<Game::UI::PushButton>();
    }
    Frames(1);
    // Called directly, so the test needs no pointer position or hit testing.
    button->OnClick();
    EXPECT_TRUE(sounds->m_clicSound->isPlaying());
}

// A shown rewarded video opens the placeholder and pays only once it has played to its end.
TEST_F(InitSceneTest, ARewardedVideoPlaysOnThePlaceholderUntilItsEnd) {
    auto* sdk = AdsManagement::SimulatedMediationSdk::Instance();
    // With no delay, the two frames run after each load request are enough for the ad to be ready.
    sdk->loadDelay = 0.f;
    int rewards = 0, hidden = 0;
    std::vector<std::string> opened;
    sdk->onRewardedAdReceivedReward.Add([&](const std::string&) { ++rewards; });
    sdk->onRewardedAdHidden.Add([&](const std::string&) { ++hidden; });
    Game::UI::RewardedVideoPlaceholder::onOpened.Add([&](const std::string& name) { opened.push_back(name); });
    // The skipped video goes first, so the second pass also shows that a skip doesn't block the
    // next load. The counters restart in each pass, while `opened` collects over both.
    for (bool watch : {false, true}) {
        SCOPED_TRACE(watch ? "watched" : "skipped");
        rewards = hidden = 0;
        sdk->LoadRewardedAd(sdk->knownAdUnit);
        Frames(2);
        ASSERT_TRUE(sdk->IsRewardedAdReady(sdk->knownAdUnit));
        sdk->ShowRewardedAd(sdk->knownAdUnit, "test_placement");
        Frames(1);
        auto* placeholder = Game::UI::RewardedVideoPlaceholder::current();
        ASSERT_NE(placeholder, nullptr);
        EXPECT_EQ(hidden, 0);  // nothing is decided while the video plays
        EXPECT_FALSE(placeholder->m_closeButton->isInteractable());
        if (watch) {
            // Runs just past the end: a 5 s video gives 5.1 * 60, about 306 frames. Only then may
            // the close button respond.
            Frames(static_cast<int>((placeholder->m_duration + 0.1f) / kFrame));
            EXPECT_EQ(placeholder->m_countdownText->text(), "Reward earned!");
            ASSERT_TRUE(placeholder->m_closeButton->isInteractable());
            placeholder->m_closeButton->Press();
        } else {
            // Half a second in, with the video still running, so the skip must end it unpaid.
            Frames(30);
            placeholder->m_skipButton->Press();
        }
        Frames(2);
        EXPECT_EQ(Game::UI::RewardedVideoPlaceholder::current(), nullptr);
        EXPECT_EQ(rewards, watch ? 1 : 0);
        // Hidden is raised once either way; only the reward tells a watched video from a skipped
        // one.
        EXPECT_EQ(hidden, 1);
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"RewardedVideoPlaceholder", "RewardedVideoPlaceholder"}));
    // The event is class-wide and its handler refers to the local `opened`, so it must not stay
    // subscribed once this test returns.
    Game::UI::RewardedVideoPlaceholder::onOpened.Clear();
}

// A scene unloaded while the video plays takes the placeholder with it: the video counts as
// closed without a reward, once, so the ads facade can show the next one.
TEST_F(InitSceneTest, APlaceholderUnloadedWithItsSceneAnswersClosed) {
    auto* sdk = AdsManagement::SimulatedMediationSdk::Instance();
    sdk->loadDelay = 0.f;
    int rewards = 0, hidden = 0;
    sdk->onRewardedAdReceivedReward.Add([&](const std::string&) { ++rewards; });
    sdk->onRewardedAdHidden.Add([&](const std::string&) { ++hidden; });
    sdk->LoadRewardedAd(sdk->knownAdUnit);
    Frames(2);
    sdk->ShowRewardedAd(sdk->knownAdUnit, "test_placement");
    Frames(1);
    ASSERT_NE(Game::UI::RewardedVideoPlaceholder::current(), nullptr);
    // Neither button has been pressed, so the unloading alone has to produce the closing answer.
    engine::SceneManager::Instance().LoadScene("Elsewhere");
    Frames(3);
    EXPECT_EQ(Game::UI::RewardedVideoPlaceholder::current(), nullptr);
    EXPECT_EQ(rewards, 0);
    // Exactly one: zero would leave the caller waiting, and two would report the same video closed
    // twice.
    EXPECT_EQ(hidden, 1);
    // A fresh load on the same ad unit checks that the interrupted video no longer occupies it.
    sdk->LoadRewardedAd(sdk->knownAdUnit);
    Frames(2);
    EXPECT_TRUE(sdk->IsRewardedAdReady(sdk->knownAdUnit)) << "the next video can be shown";
}

}  // namespace
