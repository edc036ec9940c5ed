// The invariant checker catches each kind of fault it exists for, logs it once with the frame
// and the state, and counts it once per onset.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "Automation/InvariantChecker.h"
#include "Scene/MainScene/UI/Popup/GiftWheel/GiftWheelPopup.h"
#include "UI/AUIManager.h"
#include "UI/AUIPanel.h"
#include "UI/AUIPopup.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shell/ShellFixture.h"

using Game::Automation::InvariantChecker;
using Invariant = InvariantChecker::Invariant;

namespace {

// The screen types are empty but distinct, because the manager's OpenPanel and OpenPopup choose a
// screen by its type.
class Manager : public Game::UI::AUIManager {};
class Home : public Game::UI::AUIPanel {};
class Shop : public Game::UI::AUIPanel {};
class Gift : public Game::UI::AUIPopup {};
// A popup that forgets to tell the manager it opened (its own OnEnable without the base's).
class Careless : public Game::UI::AUIPopup {
public:
    void OnEnable() override {}
};
class Scene : public Game::Scene::ASceneManager {
public:
    // Replaces the base's Awake with nothing; BuildScreens links the scene and the UI manager by
    // hand.
    void Awake() override {}
};
// A component with no behaviour, used where a test needs nothing more than an owner for a routine
// or a tween.
class Idle : public engine::Component {};

// Never finishes by itself, so whoever starts it has to stop it.
engine::Routine Forever() {
    while (true) co_await engine::NextFrame{};
}

// Gives each test a fresh shell with a checker installed on top. Tests either call CheckAll
// themselves, to control exactly how many looks are taken, or run Frames and let the installed
// checker look on its own.
class InvariantCheckerTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        app = CreateShell();
        checker = InvariantChecker::Install();
    }
    // Builds a small UI by hand: a canvas, two panels, two popups and a scene manager. One
    // ConstructionScope stays alive until the method returns, so the screen lists and the links
    // between scene and manager are filled in before it ends. Tests that need no screens leave
    // this out, and the pointers then stay null.
    void BuildScreens() {
        engine::ConstructionScope scope;
        canvas = engine::Canvas::Create("Canvas");
        ui = canvas->gameObject()->AddComponent<Manager>();
        auto screen = [&](const char* name) { return engine::RectTransform::Create(name, canvas->rectTransform())->gameObject(); };
        home = screen("Home")->AddComponent<Home>();
        shop = screen("Shop")->AddComponent<Shop>();
        gift = screen("Gift")->AddComponent<Gift>();
        wheel = screen("Wheel")->AddComponent<Careless>();
        ui->m_panels = {home, shop};
        ui->m_popups = {gift, wheel};
        auto* scene = engine::GameObject::Create("Scene")->AddComponent<Scene>();
        // The link goes both ways: the scene holds the manager, and the manager is told its scene.
        scene->m_UIManager = ui;
        ui->SetSceneManager(scene);
    }
    // Looks the record up through app on each call, so after SetUp has run again it returns the
    // new shell's record and not the old one.
    Game::GameDatas& datas() { return *app->m_gameDatas; }

    Game::ApplicationManager* app = nullptr;
    InvariantChecker* checker = nullptr;
    engine::Canvas* canvas = nullptr;
    Manager* ui = nullptr;
    Home* home = nullptr;
    Shop* shop = nullptr;
    Gift* gift = nullptr;
    Careless* wheel = nullptr;
};

// Each case damages one value in a fresh record through the game's own setters. The checker must
// then report exactly one violation, of the expected kind, however often it looks.
TEST_F(InvariantCheckerTest, ProgressFaultsAreCaughtOncePerOnset) {
    struct Case {
        const char* name;
        Invariant kind;
        std::function<void(Game::GameDatas&)> inject;
    };
    const Case cases[] = {
        {"diamonds spent below zero", Invariant::Balances, [](auto& d) { d.SetDiamonds(-5); }},
        {"coins spent below zero", Invariant::Balances, [](auto& d) { d.SetCoins(d.coins() - 10); }},
        {"a planet that does not exist", Invariant::Selection, [](auto& d) { d.SetSelectedWorldId(99); }},
        {"a locked planet", Invariant::Selection, [](auto& d) { d.SetSelectedWorldId(1); }},
        {"a coloured ball without launches", Invariant::Selection, [](auto& d) { d.SetSelectedBallId(4); }},
        {"a locked character", Invariant::Selection, [](auto& d) { d.SetSelectedCharacterId(3); }},
        {"a character catalog that does not exist", Invariant::Selection, [](auto& d) { d.SetSelectedCharacterType(7); }},
        {"an unlocked planet past the catalog", Invariant::CatalogIndexes, [](auto& d) { d.UnlockWorld(40); }},
        {"a goal past the last one", Invariant::CatalogIndexes,
         [](auto& d) {
             for (int i = 0; i < 100; ++i) d.IncrementWorldCurrentGoal(0);
         }},
        {"a free spin stamped ahead of the trusted time", Invariant::GiftWheelCooldown,
         [](auto& d) {
             // The clock is set up before utcTime() is read, so the stamp lies 60 s ahead of that
             // clock.
             Game::ApplicationManager::utcInitialized = true;
             Game::ApplicationManager::utcLaunchTime = 1'800'000'000u;
             d.SetLastFreeGiftTime(Game::ApplicationManager::utcTime() + 60u);
         }},
        {"a music volume past full", Invariant::Volumes, [](auto& d) { d.SetMusicVolume(1.5f); }},
        {"an effects volume that is not a number", Invariant::Volumes,
         [](auto& d) { d.SetSfxVolume(std::numeric_limits<float>::quiet_NaN()); }},
        {"a jackpot gauge below empty", Invariant::JackpotGauge, [](auto& d) { d.SetJackpotProgression(-1); }},
        {"a jackpot gauge past full", Invariant::JackpotGauge,
         [](auto& d) { d.SetJackpotProgression(Game::ApplicationManager::config().game.gamesForJackpot + 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the shell for each case, so one fault can't leak into the next. The shell from
        // the framework's own SetUp goes in the first pass, and the framework's TearDown removes
        // the last one.
        TearDown();
        SetUp();
        checker->CheckAll();
        ASSERT_EQ(checker->violations(), 0) << "a fresh record holds every invariant";
        c.inject(datas());
        // Read after the injection, so an error logged by a setter would not be taken for one from
        // the checker.
        const int errors = engine::Log::CountOf(engine::Log::Level::Error);
        for (int i = 0; i < 3; ++i) checker->CheckAll();
        EXPECT_EQ(checker->violations(c.kind), 1) << "a fault that persists counts once";
        // The total is 1 as well, so the fault was not also reported under another kind.
        EXPECT_EQ(checker->violations(), 1);
        EXPECT_EQ(engine::Log::CountOf(engine::Log::Level::Error), errors + 1);
    }
}

TEST_F(InvariantCheckerTest, TheGiftWheelShowsNoCooldownBeyondFourHours) {
    BuildScreens();
    engine::GameObject* object = engine::RectTransform::Create("GiftWheel", canvas->rectTransform())->gameObject();
    // The popup stays inactive until its text is assigned and the manager lists it, so it is not
    // enabled half built.
    object->SetActive(false);
    auto* popup = object->AddComponent<Game::Scene::MainScene::UI::GiftWheelPopup>();
    popup->m_timeRemainingText = engine::RectTransform::Create("Time", canvas->rectTransform())->gameObject()->AddComponent<engine::Text>();
    // Replaces the list from BuildScreens, leaving this popup as the only one the manager knows.
    ui->m_popups = {popup};
    object->SetActive(true);
    popup->m_timeRemainingText->gameObject()->SetActive(true);  // the countdown is running
    // The limit itself is allowed: four hours exactly passes, and so does a label with no text
    // yet.
    for (const char* shown : {"", "04:00:00", "00:00:00", "03:59:59"}) {
        popup->m_timeRemainingText->SetText(shown);
        checker->CheckAll();
        EXPECT_EQ(checker->violations(Invariant::GiftWheelCooldown), 0) << shown;
    }
    int onsets = 0;
    // One second over the limit, a negative time and an absurdly large hour count each have to be
    // caught.
    for (const char* shown : {"04:00:01", "-1:59:59", "4294967:00:00"}) {
        popup->m_timeRemainingText->SetText(shown);
        checker->CheckAll();
        EXPECT_EQ(checker->violations(Invariant::GiftWheelCooldown), ++onsets) << shown;
        // A valid time is checked between the bad ones to end the fault. Without it the next bad
        // text would continue the same fault and the count would stay at 1.
        popup->m_timeRemainingText->SetText("01:00:00");
        checker->CheckAll();
    }
}

TEST_F(InvariantCheckerTest, TwoPopupsOrAClosedCurrentPanelAreCaught) {
    BuildScreens();
    ui->OpenPanel<Home>();
    ui->OpenPopup<Gift>();
    checker->CheckAll();
    EXPECT_EQ(checker->violations(), 0);
    wheel->gameObject()->SetActive(true);  // shown behind the manager's back: two popups at once
    checker->CheckAll();
    EXPECT_EQ(checker->violations(Invariant::Popups), 1);
    // The extra popup is gone before the next check, which ends that fault; this is why showing it
    // again later raises the count from 1 to 2.
    wheel->gameObject()->SetActive(false);
    home->gameObject()->SetActive(false);  // the current panel hidden without the manager knowing
    checker->CheckAll();
    EXPECT_EQ(checker->violations(Invariant::CurrentPanel), 1);
    home->gameObject()->SetActive(true);
    wheel->gameObject()->SetActive(true);
    checker->CheckAll();
    EXPECT_EQ(checker->violations(Invariant::Popups), 2) << "a new onset counts again";
}

TEST_F(InvariantCheckerTest, ARoutineWhoseOwnerIsGoneIsCaught) {
    // An owner the runtime does not know stands for one freed under its routine.
    Idle stray;
    auto& routines = engine::Runtime::Instance().routines();
    const auto handle = routines.Start(&stray, Forever());
    for (int i = 0; i < 31; ++i) checker->CheckAll();
    EXPECT_EQ(checker->violations(Invariant::RoutineOwners), 1);
    // The routine never ends by itself and refers to a local object, so it has to be stopped
    // before that object goes out of scope.
    routines.Stop(handle.id);
}

TEST_F(InvariantCheckerTest, ATweenWhoseTargetIsDestroyedIsCaught) {
    // Clears tweens left from the shell's start, so that only the two made below can be reported.
    engine::TweenManager::Instance().KillAll();
    // Advances the tweens once per frame for as long as the hook is installed.
    auto hook = engine::Runtime::Instance().AddHook(engine::Phase::Update, [] {
        engine::TweenManager::Instance().Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
    });
    auto* kept = engine::GameObject::Create("Kept")->AddComponent<Idle>();
    auto* dropped = engine::GameObject::Create("Dropped")->AddComponent<Idle>();
    // The tweens read and write these locals by reference, so they must be killed before the test
    // returns. At 60 s long, neither finishes within the 80 frames run here.
    float a = 0.f, b = 0.f;
    engine::Tween::To([&] { return a; }, [&](float v) { a = v; }, 1.f, 60.f).SetTarget(kept);
    engine::Tween::To([&] { return b; }, [&](float v) { b = v; }, 1.f, 60.f).SetTarget(dropped);
    Frames(40);  // two looks with both targets alive
    EXPECT_EQ(checker->violations(Invariant::TweenTargets), 0);
    engine::Object::Destroy(dropped->gameObject());  // its owner forgot to kill the tween
    Frames(40);
    // Exactly one: the tween on the surviving object must not be reported.
    EXPECT_EQ(checker->violations(Invariant::TweenTargets), 1);
    engine::TweenManager::Instance().KillAll();
    engine::Runtime::Instance().RemoveHook(hook);
}

TEST_F(InvariantCheckerTest, AScreenWithNothingToPressIsStuckAfterTenSeconds) {
    Frames(190);  // nine and a half seconds: nothing to press yet, not yet stuck
    EXPECT_EQ(checker->violations(Invariant::Stuck), 0);
    // A frame is 0.05 s, so this brings the total from 9.5 s to 11 s, past the ten-second limit.
    Frames(30);
    EXPECT_EQ(checker->violations(Invariant::Stuck), 1);
    EXPECT_GT(checker->secondsWithoutInput(), InvariantChecker::stuckSeconds);
}

TEST_F(InvariantCheckerTest, AButtonSlidOffTheScreenAnswersNoInput) {
    // A drawer parked beside the screen still answers a raycast at its centre, but no finger
    // reaches it: a round waiting on nothing else is stuck.
    BuildScreens();
    engine::RectTransform* drawer = engine::RectTransform::Create("Drawer", canvas->rectTransform());
    drawer->SetSizeDelta({200.f, 200.f});
    drawer->gameObject()->AddComponent<engine::Image>();
    drawer->gameObject()->AddComponent<engine::Button>();
    // Runs for 11 s, longer than the limit, so the visible button must have kept the checker from
    // reporting a stuck screen.
    Frames(220);
    EXPECT_EQ(checker->violations(Invariant::Stuck), 0) << "on the screen it answers";
    // The drawer is 200 wide, so it now spans -900 to -700 from the centre, wholly beyond the left
    // edge at -540 of a 1080 wide canvas.
    drawer->SetAnchoredPosition({-800.f, 0.f});
    // Another 11 s, enough for the full ten-second wait to pass after the button moved out of
    // reach.
    Frames(220);
    EXPECT_EQ(checker->violations(Invariant::Stuck), 1);
}

}  // namespace
