// The travel prompts (orbit, planet quit) and the small popups of the main scene.
#include <fstream>
#include <nlohmann/json.hpp>

#include "Game/WordAnimator.h"
#include "RoundUIFixture.h"
#include "Scene/MainScene/UI/Panels/OrbitPanel.h"
#include "Scene/MainScene/UI/Popup/CharacterUnlockPopup.h"
#include "Scene/MainScene/UI/Popup/DailyGiftPopup.h"
#include "Scene/MainScene/UI/Popup/PlanetQuitPopup.h"
#include "Scene/MainScene/UI/Popup/RatingPopup.h"
#include "UI/UIParticleBurst.h"
#include "engine/platform/Localization.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Text.h"

namespace roundtest {
namespace {

namespace MS = Game::Scene::MainScene::UI;

// Ids and unlocks written through `datas()` carry over from one step of a test to the next, so the
// order of the steps inside each test matters.
class TravelAndPopupsTest : public RoundUITest {
protected:
    void TearDown() override {
        // The rating test's handler holds a reference to a vector local to that test, which no
        // longer exists at teardown, so the handler is dropped before the scene is taken apart.
        engine::UrlOpener::SetHandler({});
        RoundUITest::TearDown();
    }
    // Planet ids index the planet list from zero: four planets give 3.
    int lastPlanet() { return static_cast<int>(m_app->assets().planets.size()) - 1; }
    // A perfect drive on a planet whose goals are all reached, then the endless orbit.
    void OrbitShot() {
        // The wait ends as soon as the orbit starts. A failed ASSERT returns from this helper
        // only, and the calling test goes on.
        gm->ForceOrbitShot();
        Seconds(0.6);
        TapAt(31.f);
        ASSERT_TRUE(FramesUntil([&] { return gm->isPlayingOrbitalShot(); }, 3.0));
    }
};

TEST_F(TravelAndPopupsTest, OrbitPromptOnlyBelowTheLastPlanetAndItIgnoresTheBackAction) {
    // The last planet goes first because its pass leaves no unlock behind. The pass on planet 0
    // opens planet 1 and must end with 0 still selected.
    for (const int planet : {lastPlanet(), 0}) {
        SCOPED_TRACE(planet);
        datas().SetSelectedWorldId(planet);
        OrbitShot();
        // Both passes wait equally long, so the missing prompt on the last planet is compared with
        // one that has opened by then on planet 0.
        Seconds(12.0);
        auto* orbit = Panel<MS::OrbitPanel>();
        if (planet == lastPlanet()) {
            EXPECT_FALSE(Shown(orbit)) << "no next planet to offer";
            scene()->OnWorldUpdate();  // the orbit ends without a prompt
            // No button ends this pass, so the round is reset by hand to give planet 0 a fresh
            // drive.
            scene()->ResetGame();
            Seconds(1.0);
            continue;
        }
        ASSERT_TRUE(Shown(orbit));
        std::string next, leaving;
        EXPECT_TRUE(MS::OrbitPanel::GlobalParams().TryGetParameter("new_planet", next));
        EXPECT_TRUE(MS::OrbitPanel::GlobalParams().TryGetParameter("leaving_planet", leaving));
        EXPECT_EQ(next, m_app->assets().planets[1].name);
        EXPECT_EQ(leaving, m_app->assets().planets[0].name);
        // Only the planet's name is looked for, so the wording around it may change.
        EXPECT_NE(orbit->m_nextWorldButton->text().find(next), std::string::npos);
        ui()->Back();
        Frames(2);
        EXPECT_TRUE(Shown(orbit));
        EXPECT_EQ(ui()->currentPanel, orbit);

        // Stay: the next planet opens up, the selection stays; a second answer is ignored.
        Click(orbit->m_currentWorldButton);
        // `Click` runs the handlers even on a button that can no longer be pressed, so the panel
        // itself has to refuse this. If it were accepted, the selected id would become 1.
        Click(orbit->m_nextWorldButton);
        Seconds(1.5);
        EXPECT_EQ(datas().selectedWorldId(), 0);
        EXPECT_TRUE(datas().IsWorldUnlocked(1));
        EXPECT_FALSE(Shown(orbit));
    }
}

// Analytics pair each round's start with one end: a round, then an orbit shot that stays and
// one that travels, send one "game_start" and one "game_end".
TEST_F(TravelAndPopupsTest, EachRoundSendsOneStartAndOneEndAndTheOrbitShotNeither) {
    auto count = [this](const std::string& name) {
        int n = 0;
        std::ifstream in(m_dir / "analytics_engine.jsonl");
        for (std::string line; std::getline(in, line);)
            if (nlohmann::json::parse(line, nullptr, false).value("event", "") == name) ++n;
        return n;
    };
    Drive(20.f);
    gm->StopGame();
    Seconds(2.0);
    ASSERT_EQ(count("game_start"), 1);
    ASSERT_EQ(count("game_end"), 1);
    for (const bool travel : {false, true}) {
        SCOPED_TRACE(travel ? "travel" : "stay");
        OrbitShot();
        Seconds(12.0);
        auto* orbit = Panel<MS::OrbitPanel>();
        ASSERT_TRUE(Shown(orbit));
        Click(travel ? orbit->m_nextWorldButton : orbit->m_currentWorldButton);
        ASSERT_TRUE(FramesUntil([&] { return gm->gameState() == GameManager::GameState::None && !Shown(orbit); }, 5.0));
        Seconds(1.0);
        EXPECT_EQ(count("game_start"), 1);
        EXPECT_EQ(count("game_end"), 1);
    }
    Drive(20.f);
    gm->StopGame();
    Seconds(2.0);
    EXPECT_EQ(count("game_start"), 2);
    EXPECT_EQ(count("game_end"), 2);
}

TEST_F(TravelAndPopupsTest, PlanetQuitDeclineChangesNothingAndEachPlanetGetsItsBody) {
    auto* popup = Popup<MS::PlanetQuitPopup>();
    // No goal of planet 1 has been reached yet, which is what selects the new-planet body.
    scene()->OpenPlanetQuitPopup(1);
    ASSERT_TRUE(Shown(popup));
    EXPECT_TRUE(Shown(popup->m_newPlanetLayout));
    EXPECT_FALSE(Shown(popup->m_otherPlanetLayout));
    EXPECT_NE(popup->m_newPlanetText->text().find("Want to go to the " + m_app->assets().planets[1].name + " ?"),
              std::string::npos);
    Click(popup->declineButton());
    Frames(1);
    EXPECT_FALSE(Shown(popup));
    EXPECT_EQ(datas().selectedWorldId(), 0);

    // A planet with every goal reached shows the other body; closing it is declining too.
    datas().UnlockWorld(2);
    // One step per entry of `characterUnlockDistance` takes planet 2 past its last goal: three
    // entries need three steps.
    for (size_t i = 0; i < settings().characterUnlockDistance.size(); ++i) datas().IncrementWorldCurrentGoal(2);
    scene()->OpenPlanetQuitPopup(2);
    EXPECT_FALSE(Shown(popup->m_newPlanetLayout));
    EXPECT_TRUE(Shown(popup->m_otherPlanetLayout));
    ui()->Back();
    Frames(1);
    EXPECT_FALSE(Shown(popup));
    EXPECT_EQ(datas().selectedWorldId(), 0);

    // Accepting travels.
    scene()->OpenPlanetQuitPopup(2);
    Click(popup->m_acceptButton2);
    Frames(1);
    EXPECT_FALSE(Shown(popup));
    EXPECT_EQ(datas().selectedWorldId(), 2);
}

TEST_F(TravelAndPopupsTest, CharacterUnlockChoosesOnlyANewCharacterAndSlidesOnlyToAPreview) {
    auto* popup = Popup<MS::CharacterUnlockPopup>();
    // The rest of the test needs character 2 to have a preview and character 0 to have none.
    ASSERT_TRUE(popup->HasPreview(2));
    EXPECT_FALSE(popup->HasPreview(0)) << "unlocked before the scene started";

    // No preview: no slide, no word, no completion effects; closable only by its buttons.
    ui()->OpenPopup<MS::CharacterUnlockPopup>();
    popup->AnimateSlide(0);
    // Longer than the 2.3 s after which the real slide below is complete, so an unfinished
    // animation here means that none ran.
    Seconds(3.0);
    EXPECT_FALSE(popup->isAnimationComplete());
    EXPECT_EQ(popup->m_wordAnimator->transform()->children().size(), 1u) << "only the letter template";
    EXPECT_FALSE(popup->m_unlockedParticles->isPlaying());
    ui()->Back();
    Frames(1);
    EXPECT_TRUE(Shown(popup));
    // Choosing the character already selected only closes.
    ASSERT_EQ(datas().selectedCharacterId(), 0);
    Click(popup->m_chooseGolfer);
    Frames(1);
    EXPECT_FALSE(Shown(popup));
    EXPECT_EQ(datas().selectedCharacterId(), 0);

    // A new character slides in; choosing selects it, and its preview is shown once.
    datas().UnlockCharacter(2);
    ui()->OpenPopup<MS::CharacterUnlockPopup>();
    popup->AnimateSlide(2);
    Seconds(2.3);
    EXPECT_TRUE(popup->isAnimationComplete());
    // The burst may have stopped emitting by this moment, so particles still alive count as well.
    EXPECT_TRUE(popup->m_unlockedParticles->isPlaying() || popup->m_unlockedParticles->aliveCount() > 0);
    Click(popup->m_chooseGolfer);
    Frames(1);
    EXPECT_EQ(datas().selectedCharacterId(), 2);
    EXPECT_EQ(datas().selectedCharacterType(), 0);
    EXPECT_FALSE(popup->HasPreview(2));
}

TEST_F(TravelAndPopupsTest, DailyGiftCloseRunsTheOfflineCheckOnce) {
    auto* popup = Popup<MS::DailyGiftPopup>();
    int checks = 0;
    ui()->OpenPopup<MS::DailyGiftPopup>();
    // Counts closings: two clicks and a back action must add up to 1, not 3.
    popup->onClosed.Add([&] { ++checks; });
    Seconds(0.6);
    Click(popup->m_closeAnimButton);
    Click(popup->m_closeAnimButton);
    Seconds(0.3);
    ui()->Back();  // the back action while it slides away
    Seconds(1.5);
    EXPECT_FALSE(Shown(popup));
    EXPECT_EQ(checks, 1);

    // A second gift (a new day with the game left open) shows the panel in place again.
    ui()->OpenPopup<MS::DailyGiftPopup>();
    Seconds(0.6);
    // Closing slid the panel away and used up its button, so opening again has to restore both.
    EXPECT_NEAR(popup->m_panel->anchoredPosition().y, 0.f, 1e-3f);
    EXPECT_TRUE(popup->m_closeAnimButton->isInteractable());
}

// The first gift of a save greets a new player; once they have left the game and come back, it
// welcomes them back.
TEST_F(TravelAndPopupsTest, DailyGiftGreetsANewPlayerWithoutWelcomingThemBack) {
    auto* popup = Popup<MS::DailyGiftPopup>();
    ASSERT_EQ(datas().lastApplicationQuitTime(), 0u);
    ui()->OpenPopup<MS::DailyGiftPopup>();
    EXPECT_EQ(popup->m_greetingText->text().find("Welcome back"), std::string::npos) << popup->m_greetingText->text();
    ui()->ClosePopup<MS::DailyGiftPopup>();
    Seconds(1.0);
    datas().SetLastApplicationQuitTime(1'800'000'000u);
    ui()->OpenPopup<MS::DailyGiftPopup>();
    EXPECT_EQ(popup->m_greetingText->text().rfind("Welcome back!", 0), 0u) << popup->m_greetingText->text();
}

// The launch's trusted time answers after the home panel has shown (the request goes out with the
// scene's load): the first day's gift is granted when it arrives, once.
TEST_F(TravelAndPopupsTest, DailyGiftFollowsATrustedTimeThatArrivesAtHome) {
    auto* popup = Popup<MS::DailyGiftPopup>();
    ASSERT_FALSE(Shown(popup));
    const uint64_t coins = datas().coins();
    const int diamonds = datas().diamonds();
    Game::ApplicationManager::newDay = true;
    Game::ApplicationManager::onUTCTimeUpdated.Invoke();
    Frames(1);
    EXPECT_TRUE(Shown(popup));
    EXPECT_EQ(datas().coins(), coins + 10'000);
    EXPECT_EQ(datas().diamonds(), diamonds + 100);
    EXPECT_FALSE(Game::ApplicationManager::newDay);
    Game::ApplicationManager::onUTCTimeUpdated.Invoke();  // a later answer on the same day
    EXPECT_EQ(datas().coins(), coins + 10'000);
}

TEST_F(TravelAndPopupsTest, RatingCountsOnceAndOpensOnlyAWebStorePage) {
    std::vector<std::string> opened;
    // Records each address instead of opening it, so the test can count what gets through.
    engine::UrlOpener::SetHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    auto* popup = Popup<MS::RatingPopup>();
    struct Case {
        std::string url;
        bool opens;
    };
    for (const Case& c : {Case{"https://store.example/app?id=1", true}, Case{"javascript:alert(1)", false},
                          Case{"file:///etc/passwd", false}}) {
        SCOPED_TRACE(c.url);
        opened.clear();
        m_app->config().application.storePageUrl = c.url;
        // The counter carries over between the cases, so each one compares with its own starting
        // value: 0 to 1, then 1 to 2, then 2 to 3.
        const int before = datas().ratingPromptShown();
        ui()->OpenPopup<MS::RatingPopup>();
        // The previous case left the popup at the rating step, so opening it must return to the
        // first question.
        EXPECT_FALSE(popup->isRateStepShown());
        ui()->Back();
        Frames(1);
        EXPECT_TRUE(Shown(popup)) << "not closed by the back action";
        Click(popup->m_yesLikeButton);
        EXPECT_TRUE(popup->isRateStepShown());
        Click(popup->m_yesRateButton);
        // The second press comes before any frame has passed, and must neither count nor open the
        // page again.
        Click(popup->m_yesRateButton);
        Frames(1);
        EXPECT_FALSE(Shown(popup));
        // The answer counts even when the address is refused: the `file:` case adds one and opens
        // nothing.
        EXPECT_EQ(datas().ratingPromptShown(), before + 1);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
    }
    // Refusing counts nothing.
    const int before = datas().ratingPromptShown();
    ui()->OpenPopup<MS::RatingPopup>();
    Click(popup->m_noLikeButton);
    Frames(1);
    EXPECT_FALSE(Shown(popup));
    EXPECT_EQ(datas().ratingPromptShown(), before);
}

}  // namespace
}  // namespace roundtest
