// The main scene's controller over the real play world: the sequence after a round, currencies,
// mission rewards and planet changes.
#include <limits>

#include "game/round/RoundFixture.h"
#include "Scene/MainScene/UI/MainSceneUIManager.h"
#include "Scene/MainScene/UI/Panels/FakeMainPanel.h"
#include "UI/AUIManager.h"
#include "engine/core/Log.h"

namespace roundtest {
namespace {

using Game::Scene::MainScene::MainSceneManager;
using Game::Types::GiftType;

// Runs the scene controller on a full play world, with tweens on the virtual clock so that fades
// finish within Seconds.
class MainSceneTest : public RoundTest {
protected:
    void SetUp() override {
        RoundTest::SetUp();
        // The event is static and outlives a test. The mission test adds a listener that holds a
        // reference to a local variable, which must not be called once that test has returned.
        MainSceneManager::OnMissionCharacterUnlocked.Clear();
        engine::TweenManager::Instance().KillAll();
        // The runner advances tweens each frame; the fades of a planet change run on them.
        engine::Runtime::Instance().AddHook(engine::Phase::Update, [] {
            engine::TweenManager::Instance().Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
        });
    }
    void TearDown() override {
        engine::TweenManager::Instance().KillAll();
        RoundTest::TearDown();
    }
    MainSceneManager& scene() { return *gm->m_mainSceneManager; }
    // The next round, as the end-of-round panel's continue gives it, and the post-round wait.
    void NextRound() {
        scene().ResetGame();
        // The sequence after a round runs on over time, so its results, such as a gift, are read
        // after this wait.
        Seconds(0.6);
    }
};

TEST_F(MainSceneTest, HomeIsTheRootOfTheNavigationAfterStartUp) {
    BuildWorld();
    Game::UI::AUIManager* ui = scene().m_UIManager;
    ASSERT_NE(ui, nullptr);
    // typeid on the dereferenced pointer gives the class of the actual object, not that of the
    // declared pointer.
    EXPECT_EQ(Game::UI::AUIManager::ClassName(typeid(*ui->currentPanel)), "FakeMainPanel");
    // An empty history means that going back from home leads nowhere.
    EXPECT_EQ(ui->previousPanels.Count(), 0);
    EXPECT_TRUE(gm->m_mainPanel->gameObject()->activeInHierarchy());
}

TEST_F(MainSceneTest, GoldenBallGiftComesFromTheFourthRoundOfALaterRun) {
    struct Case {
        int sessionCount;
        bool alreadyUsed;
        int giftRound;  // 0: no gift in six rounds
    };
    // The first session gives nothing, the second gives the ball in round four, and a player who
    // has already used one gets none however many sessions there were.
    for (const Case c : {Case{1, false, 0}, Case{2, false, 4}, Case{5, true, 0}}) {
        SCOPED_TRACE(c.sessionCount);
        // The cases share one test, so the fixture is taken down and set up by hand for a fresh
        // world and save. The framework's own calls around the test keep the pairs balanced.
        TearDown();
        SetUp();
        datas().SetSessionCount(c.sessionCount);
        datas().SetAlreadyUsedAGoldenBall(c.alreadyUsed);
        BuildWorld();
        int giftRound = 0;
        // Ends at the first gift, so giftRound holds the earliest round that gave one, counted
        // from 1.
        for (int round = 1; round <= 6 && giftRound == 0; ++round) {
            NextRound();
            if (datas().GetBallCount(1) > 0) giftRound = round;
        }
        EXPECT_EQ(giftRound, c.giftRound);
        if (c.giftRound) {
            EXPECT_EQ(datas().selectedBallId(), 1);
        }
    }
}

TEST_F(MainSceneTest, TheLastLaunchOfAColouredBallFallsBackToTheGoldenBall) {
    BuildWorld();
    // Two balls with id 3: the first game over leaves one and keeps the selection, the second uses
    // the last and moves the selection to ball 1.
    datas().AddBalls(3, 2);
    datas().SetSelectedBallId(3);
    gm->onGameOver.Invoke();
    EXPECT_EQ(datas().GetBallCount(3), 1);
    EXPECT_EQ(datas().selectedBallId(), 3);
    gm->onGameOver.Invoke();
    EXPECT_EQ(datas().GetBallCount(3), 0);
    EXPECT_EQ(datas().selectedBallId(), 1);
}

TEST_F(MainSceneTest, CoinBalanceSaturatesInsteadOfWrapping) {
    BuildWorld();
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    scene().AddCoins(kMax - 10);
    scene().AddCoins(25);
    // The plain sum of kMax - 10 and 25 would wrap to 14, so the balance has to stop at the top.
    EXPECT_EQ(datas().coins(), kMax);
    // A full balance is its own case, since adding one would wrap it to zero.
    scene().AddCoins(1);
    EXPECT_EQ(datas().coins(), kMax);
}

TEST_F(MainSceneTest, MissionRewardsArePaidByKind) {
    BuildWorld();
    // Taken before the rewards, so the checks measure the change and do not rely on the starting
    // balance.
    const int diamonds = datas().diamonds();
    const uint64_t coins = datas().coins();
    scene().AddMissionCurrency(15, GiftType::Diamond);
    scene().AddMissionCurrency(500, GiftType::Gold);
    scene().AddMissionCurrency(2, GiftType::RedBall);  // coloured balls pay nothing here
    EXPECT_EQ(datas().diamonds(), diamonds + 15);
    EXPECT_EQ(datas().coins(), coins + 500);
    EXPECT_EQ(datas().GetBallCount(2), 0);

    // Starts at -1, which is no character id, so an event that never came cannot pass for one.
    int announced = -1;
    MainSceneManager::OnMissionCharacterUnlocked.Add([&](int id) { announced = id; });
    // For a character the first argument is the id to unlock and not an amount, so 1 unlocks and
    // announces character 1.
    scene().AddMissionCurrency(1, GiftType::Character);
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(datas().IsMissionCharacterUnlocked(1));
}

TEST_F(MainSceneTest, TravelRebuildsTheChosenPlanetAndIgnoresOneOutsideTheCatalog) {
    BuildWorld();
    const int planets = static_cast<int>(m_app->assets().planets.size());
    ASSERT_GE(planets, 2);
    // Valid indices end at planets - 1, so the count itself is the first one outside.
    scene().OnWorldChange(planets);  // an old save's or a damaged caller's index
    Seconds(3.0);
    EXPECT_EQ(datas().selectedWorldId(), 0);
    EXPECT_FALSE(scene().worldChange());

    scene().OnWorldChange(1);
    // The flag and the unlock are there at once, while the selected planet is checked after the
    // fades have had their three seconds.
    EXPECT_TRUE(scene().worldChange());
    EXPECT_TRUE(datas().IsWorldUnlocked(1));
    Seconds(3.0);
    EXPECT_EQ(datas().selectedWorldId(), 1);
    EXPECT_EQ(Game::UI::AUIManager::ClassName(typeid(*scene().m_UIManager->currentPanel)), "FakeMainPanel");
    EXPECT_FALSE(scene().worldChange());  // cleared by the post-round sequence
}

TEST_F(MainSceneTest, NoTravelPastTheLastPlanet) {
    BuildWorld();
    const int last = static_cast<int>(m_app->assets().planets.size()) - 1;
    datas().UnlockWorld(last);
    datas().SetSelectedWorldId(last);
    // On the last planet there is no next index, so the selection must still be the same after the
    // time a journey would take.
    scene().OnNextWorld();
    Seconds(2.0);
    EXPECT_EQ(datas().selectedWorldId(), last);
}

}  // namespace
}  // namespace roundtest
