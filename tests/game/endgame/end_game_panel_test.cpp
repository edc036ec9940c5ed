// The end-of-round panel over the real main scene: headlines, the hole multiplier's count-up,
// the distance goals, the triple video, the jackpot gauge and slot, and presses in any order.
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AdsManagement/Scripts/AdsManager.h"
#include "AdsManagement/Scripts/SimulatedMediationSdk.h"
#include "Scene/MainScene/UI/MainSceneUIManager.h"
#include "Scene/MainScene/UI/Panels/EndGamePanel.h"
#include "Scene/MainScene/UI/Panels/FakeMainPanel.h"
#include "Scene/MainScene/UI/Popup/CharacterUnlockPopup.h"
#include "Scene/MainScene/UI/Popup/NewWorldPopup.h"
#include "UI/PushButton.h"
#include "UI/UICurrencyUpdater.h"
#include "engine/platform/AnalyticsBackends.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/round/RoundFixture.h"

namespace roundtest {
namespace {

using Game::Scene::MainScene::MainSceneManager;
using Game::Scene::MainScene::UI::EndGamePanel;
using HS = GameManager::HoleScores;
using ET = WorldElement::WorldElementType;

// Fixture that adds ads, touch input and tweens to a played round, so a test can open the panel,
// tap its buttons and let its animations run. Some tests call TearDown and SetUp themselves
// between cases to start each one from a fresh round; settings and saved progress must then be set
// again before BuildWorld.
class EndGameTest : public RoundTest {
public:
    void SetUp() override {
        RoundTest::SetUp();
        // The ads manager, event system and tween manager are shared by the whole process, so
        // leftovers of an earlier test are dropped here.
        AdsManagement::AdsManager::Reset();
        engine::EventSystem::Instance().Reset();
        engine::TweenManager::Instance().KillAll();
        // Tweens advance only when someone updates them. The hook does so in each Update phase, so
        // Frames and Seconds also move the panel's slides and count-ups.
        engine::Runtime::Instance().AddHook(engine::Phase::Update, [] {
            engine::TweenManager::Instance().Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
        });
        // This event is static and outlives a test. Handlers added by a previous case capture its
        // local variables by reference, so they must go before anything can raise the event again.
        EndGamePanel::onCharacterUnlocked.Clear();
    }
    void TearDown() override {
        // Running tweens are stopped before the base fixture tears the round down, so none of them
        // is left to act on the round's objects.
        engine::TweenManager::Instance().KillAll();
        AdsManagement::AdsManager::Reset();
        RoundTest::TearDown();
    }
    MainSceneManager& scene() { return *gm->m_mainSceneManager; }
    Game::UI::AUIManager& ui() { return *scene().m_UIManager; }


    // The panel as the main scene opens it at the end of a round.
    EndGamePanel* Open(int score, int coins, HS hole, ET element = ET::Playground) {
        // A refused panel is reported with EXPECT, since ASSERT cannot return from a function that
        // gives back a value. Callers get null in that case and must check it before use.
        auto* panel = scene().TryOpenPanel<EndGamePanel>();
        EXPECT_NE(panel, nullptr);
        if (panel) panel->SetScore(score, coins, 0, hole, element);
        return panel;
    }
    std::string Shown(EndGamePanel* p) const { return p->m_coinGainText->field->text(); }
    // A finger's tap on the button's centre, delivered in this frame.
    static void Tap(Game::UI::PushButton* button) {
        // Corners 0 and 2 lie diagonally opposite, so half their sum is the centre. Press and
        // release follow each other without a frame between them, which lets a test put several
        // taps into one frame.
        const auto corners = button->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners();
        const engine::Vector2 point = engine::Canvas::ReferencePoint((corners[0] + corners[2]) * 0.5f);
        engine::EventSystem::Instance().PointerDown(point);
        engine::EventSystem::Instance().PointerUp(point);
    }
    bool BackHome() {
        // The round has ended once the current panel is exactly a FakeMainPanel; typeid would not
        // accept a derived class. It steps frames for up to 4 seconds and returns false if home
        // never comes, so callers wrap it in an expectation.
        return FramesUntil(
            [&] { return ui().currentPanel && typeid(*ui().currentPanel) == typeid(Game::Scene::MainScene::UI::FakeMainPanel); },
            4.0);
    }
};

TEST_F(EndGameTest, HeadlineNamesTheHoleOrWhereTheBallStopped) {
    BuildWorld();
    // Taken from the loaded planet, so the expected headline follows the data if the water is
    // renamed.
    const std::string water = m_app->assets().planets[0].waterName;
    struct Case {
        HS hole;
        ET element;
        std::string headline;
        bool badge;
    } cases[] = {
        {HS::None, ET::Water, "In the " + water + " !", false},
        {HS::None, ET::Fair, "On the Ground !", false},
        {HS::None, ET::Obstacle, "On an Obstacle !", false},
        {HS::None, ET::Playground, "On a Playground !", false},
        {HS::None, ET::Bird, "On a Playground !", false},  // no headline of its own: the last one stays
        {HS::Birdie, ET::Playground, "You scored a Free throw !", true},
        {HS::Eagle, ET::Playground, "You scored a Downtown shot !", true},
        {HS::Albatros, ET::Playground, "You scored a Swish shot !", true},
        {HS::FlyingLow, ET::Playground, "You scored a U.F.O shot !", true},
        {HS::FlyingMid, ET::Playground, "You scored a cloud shot !", true},
        {HS::FlyingHigh, ET::Playground, "You scored an asteroid shot !", true},
    };
    EndGamePanel* panel = Open(10, 10, HS::None, ET::Fair);
    ASSERT_NE(panel, nullptr);
    // All cases reuse one open panel, and their order matters: the Bird row expects the text left
    // behind by the Playground row before it. The hole rows pass Playground as well, which shows
    // that a scored hole takes precedence over where the ball stopped.
    for (const Case& c : cases) {
        panel->SetScore(10, 10, 0, c.hole, c.element);
        EXPECT_EQ(panel->m_endGameTooltipText->text(), c.headline);
        EXPECT_EQ(panel->m_birdImage->gameObject()->activeSelf(), c.badge) << c.headline;
    }
    EXPECT_EQ(datas().GetWorldCurrentGoal(0), 0) << "a short round reaches no goal";
}

TEST_F(EndGameTest, AlbatrosShowsAThirdThenCountsUpAndCollectPaysAll) {
    settings().holescoreMultipliers = {2, 3, 3, 4, 6, 8};
    BuildWorld();
    const uint64_t before = datas().coins();
    // The 300 coins already include the hole's multiplier. At x3 the panel starts from 300 / 3 =
    // 100 and counts up to 300, so collecting adds 300 and not 900.
    EndGamePanel* panel = Open(10, 300, HS::Albatros);
    ASSERT_NE(panel, nullptr);
    Frames(1);
    EXPECT_EQ(Shown(panel), "100");
    EXPECT_EQ(panel->m_holeMultiplierText->text(), "x3");
    Seconds(0.8);  // the label lands
    EXPECT_TRUE(panel->isAnimating());
    Seconds(1.1);
    EXPECT_EQ(Shown(panel), "300");
    EXPECT_FALSE(panel->isAnimating());
    Tap(panel->m_collectCoinsButton);
    EXPECT_EQ(datas().coins(), before + 300);
    EXPECT_TRUE(BackHome());
}

TEST_F(EndGameTest, GoalsUnlockACharacterThenThePlanetExceptOnTheLastOne) {
    const int goals = 4;  // set to 350, 800, 1400, 2200 ft below
    // The goal is an index into the distances, so goal 2 waits for 1400 ft and goal 3 for 2200.
    // Reaching the distance exactly is enough, while 1399 is not. Earlier goals give a character
    // and the last one a planet. On the last planet the goal still advances from 3 to 4, but
    // nothing is unlocked and the headline of the hole stays.
    struct Case {
        int goal;
        bool lastPlanet;
        int score;
        const char* headline;
        bool character, planet;
        int goalAfter;
    } cases[] = {
        {goals - 2, false, 1400, "New Character Unlocked !", true, false, goals - 1},
        {goals - 1, false, 2200, "New Planet Unlocked !", false, true, goals},
        {goals - 1, true, 2200, "You scored a Downtown shot !", false, false, goals},
        {goals - 2, false, 1399, "You scored a Downtown shot !", false, false, goals - 2},
        {goals, false, 9000, "You scored a Downtown shot !", false, false, goals},  // all goals reached
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // Goals, characters and unlocked worlds are saved progress, so every case needs its own
        // fresh fixture. The test framework's own SetUp and TearDown pair up with the first and
        // last of these calls.
        TearDown();
        SetUp();
        settings().characterUnlockDistance = {350.f, 800.f, 1400.f, 2200.f};  // whatever the tuning says
        const int world = c.lastPlanet ? static_cast<int>(m_app->assets().planets.size()) - 1 : 0;
        datas().UnlockWorld(world);
        datas().SetSelectedWorldId(world);
        while (datas().GetWorldCurrentGoal(world) < c.goal) datas().IncrementWorldCurrentGoal(world);
        BuildWorld();
        // -1 means that no character was announced. The handler must be in place before Open,
        // because SetScore decides the unlocks straight away.
        int announced = -1;
        EndGamePanel::onCharacterUnlocked.Add([&](int id) { announced = id; });
        const int characters = datas().unlockedCharacterCount();
        EndGamePanel* panel = Open(c.score, 100, HS::Eagle);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->m_endGameTooltipText->text(), c.headline);
        EXPECT_EQ(scene().characterUnlocked, c.character);
        EXPECT_EQ(scene().newWorldUnlocked, c.planet);
        EXPECT_EQ(datas().GetWorldCurrentGoal(world), c.goalAfter);
        EXPECT_EQ(datas().unlockedCharacterCount(), characters + (c.character ? 1 : 0));
        // The announced id must be the one the scene remembers.
        if (c.character) {
            EXPECT_EQ(announced, scene().lastUnlockedCharacter);
        }
        // The unlock popup that follows the collection ends the round when it closes.
        Seconds(2.0);
        Tap(panel->m_collectCoinsButton);
        Seconds(0.7);
        auto* unlock = ui().GetPopup<Game::Scene::MainScene::UI::CharacterUnlockPopup>();
        auto* newWorld = ui().GetPopup<Game::Scene::MainScene::UI::NewWorldPopup>();
        // Exactly the popup that belongs to this unlock may show, and neither of them in the cases
        // that unlock nothing.
        EXPECT_EQ(unlock->gameObject()->activeSelf(), c.character);
        EXPECT_EQ(newWorld->gameObject()->activeSelf(), c.planet);
        if (c.character) Tap(unlock->m_keepGolfer);
        if (c.planet) Tap(newWorld->closeButton());
        EXPECT_TRUE(BackHome());
        // Both flags must be down again at home, or the next round would start with an unlock
        // still pending.
        EXPECT_FALSE(scene().characterUnlocked || scene().newWorldUnlocked);
    }
}

TEST_F(EndGameTest, TripleVideoStampsX3CountsUpAndCollectsBySelf) {
    BuildWorld();
    EnableVideos();
    const uint64_t before = datas().coins();
    EndGamePanel* panel = Open(10, 300, HS::None, ET::Fair);
    ASSERT_NE(panel, nullptr);
    // Gives the panel time to slide in, so that the tap finds the button at its final place.
    Seconds(0.6);
    ASSERT_TRUE(panel->m_collectCoinsRewardButton->gameObject()->activeInHierarchy());
    Tap(panel->m_collectCoinsRewardButton);
    Frames(1);
    EXPECT_TRUE(panel->m_stamp->gameObject()->activeSelf());
    EXPECT_EQ(panel->m_multiplierNumberText->text(), "x3");
    // Collect is locked while the stamp plays, so the round cannot also be paid at x1.
    EXPECT_FALSE(panel->m_collectCoinsButton->isInteractable());
    EXPECT_TRUE(scene().rewardedShown);
    Seconds(1.0);
    EXPECT_EQ(datas().coins(), before) << "the stamp collects as its count ends";
    // About 1.4 seconds after the tap the count has ended at 300 * 3 = 900 and the panel has
    // collected without a further press.
    Seconds(0.4);
    EXPECT_EQ(Shown(panel), "900");
    EXPECT_EQ(datas().coins(), before + 900);
    EXPECT_TRUE(BackHome());
}

TEST_F(EndGameTest, JackpotGaugeFillsToTheTopAndStaysOfferedUntilPlayed) {
    settings().gamesForJackpot = 10;
    // One short of the ten rounds needed, so the first round fills the gauge. The second pass
    // opens with a full gauge and must stay at 10 rather than go to 11, because the jackpot was
    // offered but not played.
    datas().SetJackpotProgression(9);
    BuildWorld();
    EnableVideos();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EndGamePanel* panel = Open(10, 50, HS::None, ET::Fair);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(datas().jackpotProgression(), 10);
        EXPECT_TRUE(panel->isJackpotReady());
        EXPECT_FALSE(panel->m_collectCoinsRewardButton->gameObject()->activeSelf()) << "the jackpot replaces the triple";
        // Long enough for the 0.2 s delay and the 1 s rise of the bar.
        Seconds(1.6);
        EXPECT_FLOAT_EQ(panel->m_jackpotFillBar->fillAmount(), 1.f);
        EXPECT_TRUE(panel->m_jackpotButton->gameObject()->activeInHierarchy());
        Tap(panel->m_collectCoinsButton);
        EXPECT_TRUE(BackHome());
    }
}

// Collect pressed while the gauge that has just filled still rises: the jackpot button shows all
// the same, offered again next round. Collect keeps its place whether the triple offer shows.
TEST_F(EndGameTest, ACollectDuringTheGaugesFillStillShowsTheJackpotAndCollectNeverMoves) {
    settings().gamesForJackpot = 10;
    // The first round brings this to 9, so the triple offer still shows and gives the position to
    // compare with. The second round reaches 10 and puts the jackpot in its place.
    datas().SetJackpotProgression(8);
    BuildWorld();
    EnableVideos();
    auto place = [](EndGamePanel* p) {
        return p->m_collectCoinsButton->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition();
    };
    EndGamePanel* panel = Open(10, 50, HS::None, ET::Fair);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->m_collectCoinsRewardButton->gameObject()->activeSelf());
    const engine::Vector2 withTriple = place(panel);
    Seconds(1.6);
    Tap(panel->m_collectCoinsButton);
    ASSERT_TRUE(BackHome());

    panel = Open(10, 50, HS::None, ET::Fair);
    ASSERT_TRUE(panel->isJackpotReady());
    ASSERT_FALSE(panel->m_collectCoinsRewardButton->gameObject()->activeSelf());
    EXPECT_EQ(place(panel).x, withTriple.x);
    EXPECT_EQ(place(panel).y, withTriple.y);
    Seconds(0.6);  // within the 0.2 s delay and 1 s fill
    ASSERT_LT(panel->m_jackpotFillBar->fillAmount(), 1.f);
    Tap(panel->m_collectCoinsButton);
    // Collecting jumps the bar to its end instead of leaving it half way. The jackpot button
    // appears but cannot be pressed, because this round's choice has been made.
    EXPECT_FLOAT_EQ(panel->m_jackpotFillBar->fillAmount(), 1.f);
    EXPECT_TRUE(panel->m_jackpotButton->gameObject()->activeInHierarchy());
    EXPECT_FALSE(panel->m_jackpotButton->isInteractable());
    ASSERT_TRUE(BackHome());

    panel = Open(10, 50, HS::None, ET::Fair);
    // Shorter than the 1.2 s that a filling gauge needs, so the button can only be there because
    // the gauge was full when the panel opened.
    Seconds(0.5);
    EXPECT_TRUE(panel->m_jackpotButton->gameObject()->activeInHierarchy());
    EXPECT_TRUE(panel->m_jackpotButton->isInteractable());
    // The jackpot played: the triple offer comes back above a Collect that stays put.
    panel->OnCloseJackpotPopup(2, true);
    EXPECT_TRUE(panel->m_collectCoinsRewardButton->gameObject()->activeSelf());
    EXPECT_EQ(place(panel).y, withTriple.y);
}

// A round's goal is one progression key: the end event names it as the start event does, in
// plain digits, even where six significant digits would round it.
TEST_F(EndGameTest, TheEndEventNamesTheGoalAsTheStartEventDoes) {
    // Must run before the world is built, so that the start event of the round is recorded.
    engine::AnalyticsSdk::Initialize();
    // Seven digits on purpose: a default stream or %g would print this as 1.23457e+06, which would
    // make a second key for the same goal.
    settings().characterUnlockDistance = {1234567.f, 2345678.f};
    BuildWorld();
    gm->onGameOver.Add([this] { scene().ResetGame(); });  // home again without waiting on the panel
    auto goals = [this] {
        std::vector<std::string> names;
        std::ifstream sdk(m_dir / "analytics_sdk.jsonl");
        // Reads the log from its beginning on every call. Parsing without exceptions turns an
        // unfinished last line into a discarded value, which is_object filters out until the line
        // is complete.
        for (std::string line; std::getline(sdk, line);) {
            const auto record = nlohmann::json::parse(line, nullptr, false);
            if (record.is_object() && record.value("type", "") == "progression")
                names.push_back(record.value("progression02", ""));
        }
        return names;
    };
    // The shot falls far short of the goal, so start and end must both name 1234567.
    Drive(30.f);
    ASSERT_TRUE(FramesUntil([&] { return goals().size() >= 2; }, 30.0));
    EXPECT_EQ(goals(), (std::vector<std::string>{"1234567", "1234567"}));
    engine::AnalyticsSdk::Shutdown();
}

// Presses in any order, several in one frame: the coins are paid once and the next round comes.
TEST_F(EndGameTest, AnyPressesPayTheRoundOnceAndLeadToTheNextRound) {
    // Each case is a series of presses and the total it may pay: 300 when the round is collected
    // as it stands, 900 when the triple video was taken first.
    struct Case {
        const char* name;
        HS hole;
        bool videos;
        std::function<void(EndGameTest&, EndGamePanel*)> presses;
        uint64_t paid;
    } cases[] = {
        {"collect twice in one frame", HS::None, false,
         [](EndGameTest&, EndGamePanel* p) {
             Tap(p->m_collectCoinsButton);
             Tap(p->m_collectCoinsButton);
         },
         300},
        {"back after collect", HS::None, false,
         [](EndGameTest& t, EndGamePanel* p) {
             Tap(p->m_collectCoinsButton);
             t.Frames(1);
             // The round is already paid and the panel is leaving, so neither back action may
             // collect a second time.
             t.ui().Back();
             t.ui().Back();
         },
         300},
        {"collect and back during the count-up", HS::Albatros, false,
         [](EndGameTest& t, EndGamePanel* p) {
             // Falls inside the hole multiplier's count-up. The label shows less than 300 at this
             // moment, yet the full amount is due.
             t.Seconds(0.9);
             EXPECT_TRUE(p->isAnimating());
             Tap(p->m_collectCoinsButton);
             t.ui().Back();
         },
         300},
        {"back during the slide", HS::None, false,
         [](EndGameTest& t, EndGamePanel* p) {
             // Pressed one frame after opening, while the panel still moves. Back already
             // collects, so the tap that follows finds the round paid.
             t.ui().Back();
             Tap(p->m_collectCoinsButton);
         },
         300},
        {"back then triple", HS::None, true,
         [](EndGameTest& t, EndGamePanel* p) {
             // Back settles the round at x1, so the triple button pressed after it may not raise
             // the 300.
             t.ui().Back();
             Tap(p->m_collectCoinsRewardButton);
         },
         300},
        {"triple then back and collect during the stamp", HS::None, true,
         [](EndGameTest& t, EndGamePanel* p) {
             // Here the triple comes first. The presses during the stamp may neither cut the
             // payment to 300 nor add to the 900.
             Tap(p->m_collectCoinsRewardButton);
             t.ui().Back();
             Tap(p->m_collectCoinsButton);
             t.Seconds(0.5);
             t.ui().Back();
         },
         900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        BuildWorld();
        if (c.videos) EnableVideos();
        const uint64_t before = datas().coins();
        EndGamePanel* panel = Open(10, 300, c.hole, ET::Fair);
        ASSERT_NE(panel, nullptr);
        Frames(1);
        c.presses(*this, panel);
        EXPECT_TRUE(BackHome());
        // A further second at home lets a late tween or callback show itself as a second payment
        // before the coins are compared.
        Seconds(1.0);
        EXPECT_EQ(datas().coins(), before + c.paid);
        EXPECT_FALSE(panel->gameObject()->activeSelf());
    }
}

// The back action takes the processing popup down and then collects while the triple video still
// plays: a video watched to its end afterwards pays the other two thirds once and is reported
// once, whether it ends while this round's panel goes or after the next round's has opened.
TEST_F(EndGameTest, ATripleVideoWatchedAfterBackCollectedStillPaysThreeTimesOnce) {
    for (const bool nextRoundFirst : {false, true}) {
        SCOPED_TRACE(nextRoundFirst ? "ends during the next round's panel" : "ends as this panel goes");
        TearDown();
        SetUp();
        engine::AnalyticsSdk::Initialize();
        BuildWorld();
        EnableVideos();
        // Keeps the video's completion callback, so the video stays open until the test chooses to
        // end it.
        std::function<void(bool)> finish;
        AdsManagement::SimulatedMediationSdk::Instance()->presenter =
            [&](const std::string&, std::function<void(bool)> done) { finish = std::move(done); };
        const uint64_t before = datas().coins();
        EndGamePanel* panel = Open(10, 300, HS::None, ET::Fair);
        ASSERT_NE(panel, nullptr);
        Seconds(0.6);
        Tap(panel->m_collectCoinsRewardButton);
        // The presenter runs once the video is really shown, so waiting for the callback ensures
        // that the back actions arrive while it plays.
        ASSERT_TRUE(FramesUntil([&] { return finish != nullptr; }, 2.0));
        ui().Back();
        ui().Back();
        EXPECT_EQ(datas().coins(), before + 300) << "the back action collects what is shown";
        EXPECT_FALSE(scene().rewardedShown);
        uint64_t next = 0;
        if (nextRoundFirst) {
            EXPECT_TRUE(BackHome());
            Seconds(1.0);
            // The scene opens the same panel object again, which is why the earlier pointer is
            // used for the new round's button below.
            Open(10, 50, HS::None, ET::Fair);
            Seconds(0.6);
            next = 50;
        }
        // Moved into a local first, so the callback being run does not live in the variable that
        // the presenter would overwrite if another video were shown.
        auto done = std::move(finish);
        done(true);
        Frames(1);
        // The 300 collected by the back action plus the missing 600. This holds during the next
        // round as well, whose 50 coins are not yet collected and must not be tripled.
        EXPECT_EQ(datas().coins(), before + 900);
        if (nextRoundFirst) {
            Tap(panel->m_collectCoinsButton);  // the new round's own coins, at x1
            EXPECT_EQ(datas().coins(), before + 900 + next);
        } else {
            // The flag belongs to the round that showed the video, so it is expected only while
            // that round's panel is still going.
            EXPECT_TRUE(scene().rewardedShown);
        }
        EXPECT_TRUE(BackHome());
        Seconds(1.0);
        EXPECT_EQ(datas().coins(), before + 900 + next);
        std::vector<std::string> ends;
        std::ifstream sdk(m_dir / "analytics_sdk.jsonl");
        for (std::string line; std::getline(sdk, line);)
            if (nlohmann::json::parse(line, nullptr, false).value("event", "") == "ads:rewarded:triple_collect:end")
                ends.push_back(line);
        // One end event for one video, even though its round had been collected before it ended.
        EXPECT_EQ(ends.size(), 1u);
        engine::AnalyticsSdk::Shutdown();
    }
}

TEST_F(EndGameTest, AnAbandonedVideoGivesTheChoiceBack) {
    BuildWorld();
    EnableVideos();
    // Reports the video as not watched to its end as soon as it is asked for.
    AdsManagement::SimulatedMediationSdk::Instance()->presenter = [](const std::string&, std::function<void(bool)> done) {
        done(false);
    };
    const uint64_t before = datas().coins();
    EndGamePanel* panel = Open(10, 300, HS::None, ET::Fair);
    ASSERT_NE(panel, nullptr);
    Seconds(0.6);
    Tap(panel->m_collectCoinsRewardButton);
    Seconds(0.5);  // a new video loads meanwhile
    EXPECT_FALSE(scene().rewardedShown);
    EXPECT_FALSE(panel->m_stamp->gameObject()->activeSelf());
    // Without the reward the panel returns to its state before the tap: no stamp, nothing paid and
    // Collect usable, so the 300 coins can still be taken once at x1.
    EXPECT_TRUE(panel->m_collectCoinsButton->isInteractable());
    EXPECT_EQ(datas().coins(), before);
    Tap(panel->m_collectCoinsButton);
    EXPECT_EQ(datas().coins(), before + 300);
    EXPECT_TRUE(BackHome());
}

// What the jackpot slot reports when it closes: a played jackpot multiplies and collects, an
// unplayed one leaves the offer as it was.
TEST_F(EndGameTest, APlayedJackpotMultipliesTheCoinsAndEmptiesTheGauge) {
    settings().gamesForJackpot = 10;
    // The gauge is full before the round, so the jackpot button is there once the panel has slid
    // in, with no fill to wait for.
    datas().SetJackpotProgression(10);
    BuildWorld();
    EnableVideos();
    const uint64_t before = datas().coins();
    EndGamePanel* panel = Open(10, 200, HS::None, ET::Fair);
    ASSERT_NE(panel, nullptr);
    Seconds(0.6);
    ASSERT_TRUE(panel->m_jackpotButton->gameObject()->activeInHierarchy());
    // Closing the slot unplayed must not use up the jackpot: the button stays usable and the gauge
    // stays ready.
    panel->OnCloseJackpotPopup(0, false);
    EXPECT_TRUE(panel->m_jackpotButton->isInteractable());
    EXPECT_TRUE(panel->isJackpotReady());
    panel->OnCloseJackpotPopup(5, true);
    EXPECT_FALSE(panel->isJackpotReady());
    EXPECT_FLOAT_EQ(panel->m_jackpotFillBar->fillAmount(), 0.f);
    EXPECT_EQ(panel->m_multiplierNumberText->text(), "x5 !");
    panel->OnCloseJackpotPopup(5, true);  // a second report changes nothing
    // No tap on Collect is needed: after a played jackpot the count runs to 200 * 5 = 1000 and is
    // collected by itself. The repeated report must not multiply or pay again.
    Seconds(1.5);
    EXPECT_EQ(datas().coins(), before + 1000);
    EXPECT_TRUE(BackHome());
}

}  // namespace
}  // namespace roundtest
