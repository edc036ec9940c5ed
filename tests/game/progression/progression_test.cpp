// The progression screens over the real main scene: club house, missions and their banner,
// settings and the exchange.
#include <string>
#include <vector>

#include "game/round/RoundFixture.h"
#include "Scene/MainScene/UI/MainSceneUIManager.h"
#include "Scene/MainScene/UI/Panels/ClubHousePanel/ClubHousePanel.h"
#include "Scene/MainScene/UI/Panels/MissionPanel/MissionCard.h"
#include "Scene/MainScene/UI/Panels/MissionPanel/MissionPanel.h"
#include "Scene/MainScene/UI/Panels/SettingsPanel.h"
#include "Scene/MainScene/UI/Panels/ShopPanel/ShopCardHC.h"
#include "Scene/MainScene/UI/Panels/ShopPanel/ShopPanel.h"
#include "Scene/MainScene/UI/Popup/MissionNotificationPopup.h"
#include "Scene/MainScene/UI/Popup/PlanetQuitPopup.h"
#include "UI/AUIManager.h"
#include "UI/PushButton.h"
#include "UI/UISettingsButton.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

namespace roundtest {
namespace {

namespace MS = Game::Scene::MainScene::UI;
using Card = MS::AShopCard;
using State = MS::AShopCard::State;
using Type = MS::AShopCard::Type;
using Game::Types::GiftType;
using Game::Types::MissionType;

// Drives the club house, the mission list and its banner, the settings and the exchange by calling
// the handlers a press would call, then compares the stored data with what the cards, labels and
// buttons show. A world test arranges data, calls BuildWorld, opens its panel and presses; data
// that the panel must see from the start is set before it opens. Animations move with the virtual
// clock, so tests step it with Frames or Seconds before reading a result. Static events, the tween
// manager and the address handler outlive a single test, so set-up and tear-down clear them.
class ProgressionTest : public RoundTest {
protected:
    void SetUp() override {
        RoundTest::SetUp();
        // Both events are static, so a handler from an earlier test would still be called here,
        // with references to locals that are gone. Clearing ahead of BuildWorld leaves alone
        // whatever the new world adds afterwards.
        MS::MissionCard::onClaim.Clear();
        MS::MissionCard::checkMissionsCompleteLeft.Clear();
        engine::TweenManager::Instance().KillAll();
        // Steps the tweens once per Update with both the scaled and the unscaled frame time. The
        // lambda captures nothing, so it holds no pointer to the fixture.
        engine::Runtime::Instance().AddHook(engine::Phase::Update, [] {
            engine::TweenManager::Instance().Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
        });
    }
    void TearDown() override {
        // The social page test installs a handler that refers to its own local vector, so it must
        // not stay installed after that test returns.
        engine::UrlOpener::SetHandler({});
        // Tweens are dropped before the base class tears the round down, so none is left to step
        // an object that goes with it.
        engine::TweenManager::Instance().KillAll();
        RoundTest::TearDown();
    }
    Game::UI::AUIManager& ui() { return *gm->m_mainSceneManager->m_UIManager; }
    // Opens the panel through the scene manager, as the game does, and runs three frames before
    // the test reads anything. The pointer comes back unchecked.
    template <class T>
    T* Open() {
        T* panel = gm->m_mainSceneManager->TryOpenPanel<T>();
        Frames(3);
        return panel;
    }
    MS::ClubHousePanel* ClubHouse() { return Open<MS::ClubHousePanel>(); }
    // The character and planet tabs write to this same label, so a text left by one tab can be
    // seen on the other.
    static std::string Hint(MS::ClubHousePanel* c) { return c->m_missionText->text(); }
};

// ---- Club house ----

TEST_F(ProgressionTest, BallCardsFollowOwnershipLaunchesAndPurchase) {
    BuildWorld();
    datas().AddBalls(3, 2);  // launches left of the violet ball, not bought
    MS::ClubHousePanel* club = ClubHouse();
    club->InitializeBallPanel();
    EXPECT_FALSE(club->BallCard(0)->gameObject()->activeSelf()) << "the plain ball is not offered";
    struct Case {
        int ball;
        State state;
        int selected;  // selectedBallId after the press
        bool buyShown;
    };
    // The rows run in order on one panel, each starting where the last one ended. Ball 1 is owned,
    // so nothing is for sale. Ball 3 has two launches, so it is stored and still offered. Ball 2
    // has neither: its card is highlighted, but the stored ball stays 3.
    for (const Case c : {Case{1, State::Selected, 1, false}, Case{3, State::Selected, 3, true},
                         Case{2, State::LockedSelected, 3, true}, Case{1, State::Selected, 1, false}}) {
        SCOPED_TRACE(c.ball);
        club->OnBallSelect(c.ball);
        EXPECT_EQ(club->BallCard(c.ball)->state(), c.state);
        EXPECT_EQ(datas().selectedBallId(), c.selected);
        EXPECT_EQ(club->m_buyButton->gameObject()->activeSelf(), c.buyShown);
    }
    // The last row pressed ball 1, so the other two cards have lost their highlight and show plain
    // ownership again.
    EXPECT_EQ(club->BallCard(3)->state(), State::Unlocked) << "launches left keep the card free";
    EXPECT_EQ(club->BallCard(2)->state(), State::Locked);
}

TEST_F(ProgressionTest, BallPurchaseChargesOnceAndOpensTheShopWhenShort) {
    BuildWorld();
    // The price is read from the settings, so the test holds when the price changes. The index is
    // the ball's id.
    const int price = settings().ballCosts[2].gemPrice;
    MS::ClubHousePanel* club = ClubHouse();
    club->InitializeBallPanel();
    club->OnBallSelect(2);
    // One diamond short is the edge of the rule: the press must neither charge nor unlock, and
    // must leave the balance as it was.
    datas().SetDiamonds(price - 1);
    club->OnBuyBallClick();
    EXPECT_EQ(datas().diamonds(), price - 1);
    EXPECT_FALSE(datas().IsBallUnlocked(2));
    EXPECT_EQ(ui().currentPanel, ui().GetPanel<MS::ShopPanel>()) << "short of diamonds: the shop instead";

    // The shop fades out before it gives way, so thirty frames pass before the club house is used
    // again.
    ui().Back();
    Frames(30);
    // Twice the price makes a double charge possible, and so visible: one charge leaves the price,
    // two would leave nothing.
    datas().SetDiamonds(price * 2);
    club->OnBuyBallClick();
    club->OnBuyBallClick();  // a second press before the button hides
    EXPECT_EQ(datas().diamonds(), price);
    EXPECT_TRUE(datas().IsBallUnlocked(2));
    EXPECT_EQ(datas().selectedBallId(), 2);
    EXPECT_EQ(club->BallCard(2)->state(), State::Selected);
    EXPECT_FALSE(club->m_buyButton->gameObject()->activeSelf());
}

TEST_F(ProgressionTest, CharacterTabCountsAndIgnoresASecondPressOfTheSameCard) {
    m_app->assets().basketers.back().enabled = false;  // 12 normal characters with a card
    // Character 0 is owned from the start, so these two make the 3 of "3 / 12".
    datas().UnlockCharacter(1);
    datas().UnlockCharacter(2);
    BuildWorld();
    MS::ClubHousePanel* club = ClubHouse();
    EXPECT_EQ(club->m_characterProgressionText->text(), "3 / 12");
    // Twelve cards have the ids 0 to 11, so 12 is the first id without one, and the lookup answers
    // null instead of reading past the end.
    EXPECT_EQ(club->CharacterCard(12, Type::Normal), nullptr);
    EXPECT_EQ(club->CharacterCard(0, Type::Normal)->state(), State::Selected);

    club->OnCharacterSelect(5, Type::Normal);  // locked: shown, not stored
    EXPECT_EQ(club->CharacterCard(5, Type::Normal)->state(), State::LockedSelected);
    EXPECT_EQ(datas().selectedCharacterId(), 0);
    // Handling the press would write a new hint over this text, so finding it untouched shows that
    // the second press returned early.
    club->m_missionText->SetText("marker");
    club->OnCharacterSelect(5, Type::Normal);
    EXPECT_EQ(Hint(club), "marker") << "the pressed card again does nothing";

    // Id 0 exists under both Normal and Premium, so the type has to be stored with the id. The
    // normal card 0 loses its highlight even though the selected id is still 0.
    club->OnCharacterSelect(0, Type::Premium);
    EXPECT_EQ(datas().selectedCharacterType(), static_cast<int>(Type::Premium));
    EXPECT_EQ(club->CharacterCard(5, Type::Normal)->state(), State::Locked);
    EXPECT_EQ(club->CharacterCard(0, Type::Normal)->state(), State::Unlocked);
}

TEST_F(ProgressionTest, TheCharacterTabShowsTheHintOnlyForAPressedLockedCard) {
    BuildWorld();
    MS::ClubHousePanel* club = ClubHouse();
    auto hintShown = [club] { return club->m_missionText->gameObject()->activeSelf(); };
    EXPECT_FALSE(hintShown()) << "the tab opens on the selected character, which needs no hint";
    club->OnCharacterSelect(5, Type::Normal);
    EXPECT_TRUE(hintShown()) << "a locked character tells the distance that unlocks it";
    // Character 5 was shown but never stored, so coming back to the tab presses the stored
    // character 0, and the hint of the locked card has to go.
    club->InitializeBallPanel();
    club->InitializeCharacterPanel();
    EXPECT_FALSE(hintShown()) << "back on the tab, the selected character is pressed again";
    // Here the tab is set up again without leaving it. The selected card is already the pressed
    // one, and the hint must be hidden on that path too.
    club->InitializeCharacterPanel();
    EXPECT_FALSE(hintShown()) << "and when it already was";
}

TEST_F(ProgressionTest, ThePlanetCardInUseNeverOffersTravel) {
    datas().UnlockWorld(1);
    BuildWorld();
    MS::ClubHousePanel* club = ClubHouse();
    club->InitializeWorldPanel();
    auto travel = [&] { return club->m_travelButton->gameObject()->activeSelf(); };
    // Planet 0 is the one in use. It is pressed again after planet 1 below, to show that the
    // button is hidden again and not merely hidden at first.
    club->OnWorldSelect(0);
    EXPECT_FALSE(travel());
    club->OnWorldSelect(1);
    EXPECT_TRUE(travel());
    EXPECT_EQ(club->WorldCard(1)->state(), State::Selected);
    club->OnWorldSelect(0);
    EXPECT_FALSE(travel());
    club->OnWorldSelect(2);
    EXPECT_FALSE(travel());
    EXPECT_EQ(club->WorldCard(2)->state(), State::LockedSelected);
    // The 2 stands for planet 0 and the planet unlocked above; the total comes from the assets, so
    // it follows the planet list.
    EXPECT_EQ(club->m_worldProgressionText->text(), "2 / " + std::to_string(m_app->assets().planets.size()));

    club->OnWorldSelect(1);
    club->OnTravelClick();
    club->OnTravelClick();  // pressed twice before the button hides
    // With the prompt present, the travel press only asks and the planet changes on the answer,
    // made here by calling OnWorldChange directly. Without it, the press itself has to travel. The
    // checks after this block hold for both ways.
    if (ui().HasPopup(typeid(MS::PlanetQuitPopup))) {
        EXPECT_EQ(ui().activePopup, ui().GetPopup<MS::PlanetQuitPopup>()) << "the planet-quit prompt asks first";
        EXPECT_TRUE(travel()) << "still offered while the prompt asks";
        ui().CloseActivePopup(true);
        gm->m_mainSceneManager->OnWorldChange(1);  // the prompt's answer
    }
    EXPECT_FALSE(travel());
    EXPECT_EQ(datas().selectedWorldId(), 1);
    EXPECT_EQ(club->WorldCard(1)->state(), State::Selected);
    EXPECT_EQ(club->WorldCard(0)->state(), State::Unlocked);
    // The highlighted card and the stored planet are kept separately, so both are checked after
    // the journey.
    EXPECT_EQ(club->worldSelectedCard(), 1);
}

// A pressed locked planet says how it is reached, never a character's unlock rule.
TEST_F(ProgressionTest, ALockedPlanetSaysHowToReachIt) {
    BuildWorld();
    const auto& planets = m_app->assets().planets;
    // The cases read the names of planets 0 and 1 and press planet 2, so a shorter list has to
    // stop the test before those reads.
    ASSERT_GE(planets.size(), 3u);
    MS::ClubHousePanel* club = ClubHouse();
    club->OnCharacterSelect(0, Type::Normal, false);  // the character tab's hint was shown last
    club->InitializeWorldPanel();
    struct Case {
        int goal;  // reached on the first planet
        int planet;
        std::string hint;
    };
    // A planet has one goal for each unlock distance, so a current goal equal to this count means
    // that every goal there is reached.
    const int goals = static_cast<int>(m_app->config().game.characterUnlockDistance.size());
    // The rows are sorted by goal because the loop can only raise it. Planet 2 depends on planet 1
    // being unlocked, so its hint names planet 1 and says nothing of goals.
    const Case cases[] = {
        {0, 1, "Reach every distance goal on " + planets[0].name + ", then make a Perfect Shot to fly here"},
        {0, 2, "Unlock " + planets[1].name + " first"},
        {goals, 1, "Make a Perfect Shot on " + planets[0].name + " to fly here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        while (datas().GetWorldCurrentGoal(0) < c.goal) datas().IncrementWorldCurrentGoal(0);
        // Pressing the open planet first gives each row the same start, so the locked planet is a
        // newly pressed card each time.
        club->OnWorldSelect(0);
        club->OnWorldSelect(c.planet);
        EXPECT_TRUE(club->m_missionText->gameObject()->activeSelf());
        EXPECT_EQ(Hint(club), c.hint);
    }
    // An unlocked planet needs no hint, so the label that the last locked planet switched on must
    // be switched off.
    club->OnWorldSelect(0);
    EXPECT_FALSE(club->m_missionText->gameObject()->activeSelf());
}

TEST_F(ProgressionTest, AnOldSavesIndexesOpenEveryTabAndFallBackToTheFirstCharacter) {
    BuildWorld();
    // The setters keep these indexes as given, which is how a save can bring them in; ball 17 is
    // still read back unchanged further down.
    datas().SetSelectedCharacterId(40);
    datas().SetSelectedCharacterType(static_cast<int>(Type::Mission));
    datas().SetSelectedBallId(17);
    datas().SetSelectedWorldId(9);
    MS::ClubHousePanel* club = ClubHouse();
    // Opening the panel repairs the character choice in the stored data too, not just on screen:
    // both id and type go back to the first normal character.
    EXPECT_EQ(club->CharacterCard(0, Type::Normal)->state(), State::Selected);
    EXPECT_EQ(datas().selectedCharacterId(), 0);
    EXPECT_EQ(datas().selectedCharacterType(), static_cast<int>(Type::Normal));
    club->InitializeBallPanel();
    club->InitializeWorldPanel();
    // Indexes past the end and below zero are dropped before any card is looked up or any value
    // stored.
    club->OnCharacterSelect(99, Type::Normal);
    club->OnBallSelect(99);
    club->OnWorldSelect(-1);
    EXPECT_EQ(datas().selectedCharacterId(), 0);
    EXPECT_EQ(datas().selectedBallId(), 17) << "nothing pressed, nothing stored";
    // A valid press after the ignored ones still works, so the bad indexes have not left the panel
    // stuck.
    club->OnWorldSelect(1);
    EXPECT_EQ(club->WorldCard(1)->state(), State::LockedSelected);
    EXPECT_FALSE(club->m_travelButton->gameObject()->activeSelf());
}

TEST_F(ProgressionTest, AShortScreenTakesTheCompactGrid) {
    BuildWorld();
    // The panel is fetched without being opened, because its height has to shrink before opening
    // picks the layout.
    auto* club = ui().GetPanel<MS::ClubHousePanel>();
    club->m_motherPanel->SetSizeDelta({0.f, -240.f});
    ClubHouse();
    EXPECT_TRUE(club->compactLayout());
    // Each grid and each selector is checked, since one left at the full size would not fit the
    // compact body.
    for (engine::GridLayoutGroup* grid : club->m_grids) EXPECT_EQ(grid->cellSize.x, MS::ClubHousePanel::compactCellSize);
    for (engine::LayoutElement* layout : club->m_selectorLayouts)
        EXPECT_EQ(layout->preferredHeight(), MS::ClubHousePanel::compactBodyHeight);
}

TEST_F(ProgressionTest, FollowingTheSocialPageUnlocksItsCharacterOnReturn) {
    BuildWorld();
    std::vector<std::string> opened;
    // Takes the place of the platform's opener: it records the address and returns true, which
    // reports it as opened.
    engine::UrlOpener::SetHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    MS::ClubHousePanel* club = ClubHouse();
    club->OnCharacterSelect(0, Type::Instagram);
    EXPECT_TRUE(club->m_instagramLikeButton->gameObject()->activeSelf());
    club->OpenInstagram();
    ASSERT_EQ(opened.size(), 1u);
    // The pause and the resume stand for leaving for the page and coming back. They need this
    // order, since the reward belongs to the return.
    club->OnApplicationPause(true);
    club->OnApplicationPause(false);
    // The return does three things: it unlocks the character, selects it by its type and moves the
    // follow mission on by one.
    EXPECT_TRUE(datas().isInstagramCharacterUnlocked());
    EXPECT_EQ(datas().selectedCharacterType(), static_cast<int>(Type::Instagram));
    EXPECT_EQ(datas().GetMissionProgression(static_cast<int>(MissionType::follow_instagram)), 1);
}

TEST(UrlOpenerTest, OpensOnlyWebAddresses) {
    struct Case {
        const char* url;
        bool web;
    };
    // The scheme is compared without regard to case, and a host must follow it. Other schemes, a
    // space in the host, a user part before the host and an empty text are all refused.
    for (const Case c : {Case{"https://example.com/privacy", true}, Case{"HTTP://example.com", true},
                         Case{"https://", false}, Case{"javascript:alert(1)", false}, Case{"file:///etc/passwd", false},
                         Case{"https://exa mple.com", false}, Case{"https://user@evil.example", false}, Case{"", false}}) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(engine::UrlOpener::IsWebAddress(c.url), c.web);
    }
}

// ---- Missions ----

TEST(MissionCardText, LevelNamesAndRewards) {
    Game::GameAssets::MissionData m;
    m.name = "Hole hunter";
    m.levels.resize(3);
    // Levels count from 0 in the data and from 1 in the text. With three levels, index 2 is the
    // last and reads as max instead of a number.
    EXPECT_EQ(MS::MissionCard::LevelName(m, 0), "Hole hunter - Level 1");
    EXPECT_EQ(MS::MissionCard::LevelName(m, 2), "Hole hunter - Level  max");
    // Amounts below 1000 are written out. From there on thousands are cut, not rounded: 1999 /
    // 1000 gives 1 and 2500 / 1000 gives 2.
    for (const auto& [amount, text] : std::vector<std::pair<int, std::string>>{{999, "999"}, {1000, "1k"}, {1999, "1k"}, {2500, "2k"}})
        EXPECT_EQ(MS::MissionCard::FormatReward(amount), text);
    EXPECT_EQ(MS::MissionCard::FormatDescription("Hole {0} balls from {0} ft", 7), "Hole 7 balls from 7 ft");
}

// A description names its count with the word that agrees with it, and writes it with group separators.
TEST(MissionCardText, DescriptionsAgreeWithTheirQuantity) {
    struct Case {
        const char* format;
        int quantity;
        const char* text;
    };
    // The first form is used for exactly 1, so 0 takes the plural. A brace that starts no complete
    // placeholder stays as text, and the placeholder after it is still filled.
    const Case cases[] = {
        {"Spin the gift wheel {0} {time|times}", 1, "Spin the gift wheel 1 time"},
        {"Spin the gift wheel {0} {time|times}", 5, "Spin the gift wheel 5 times"},
        {"Put {0} {ball|balls} in a hole", 0, "Put 0 balls in a hole"},
        {"Send the ball {0} ft around the planet", 5000, "Send the ball 5,000 ft around the planet"},
        {"Earn {0} coins in one round", 1234567, "Earn 1,234,567 coins in one round"},
        {"Follow us on Instagram", 1, "Follow us on Instagram"},
        {"a {lone brace and {0}", 2, "a {lone brace and 2"},
    };
    for (const Case& c : cases) EXPECT_EQ(MS::MissionCard::FormatDescription(c.format, c.quantity), c.text) << c.format;
}

// Every mission of the catalog reads as plain words at every level: nothing of the format is
// left, and a count of 1 takes no plural ("1 times", "1 balls").
TEST_F(ProgressionTest, EveryMissionDescriptionReadsAtEveryLevel) {
    for (const Game::GameAssets::MissionData& m : m_app->assets().missions) {
        if (m.IsReserved()) continue;
        // Quantity 1 picks the singular form and 2 the plural, so each branch of a description is
        // written out once.
        for (int q : {1, 2}) {
            const std::string text = MS::MissionCard::FormatDescription(m.description, q);
            SCOPED_TRACE(text);
            EXPECT_EQ(text.find_first_of("{}|"), std::string::npos);
            if (q != 1) continue;
            // The leading space makes the count a whole number, so a fixed "21 times" in a
            // description would not be taken for "1 times".
            for (const char* plural : {" 1 times", " 1 balls", " 1 shots", " 1 characters", " 1 days", " 1 obstacles"})
                EXPECT_EQ(text.find(plural), std::string::npos);
        }
    }
}

TEST_F(ProgressionTest, AClaimCarriesTheSurplusOverAndPaysOnce) {
    BuildWorld();
    const int index = static_cast<int>(MissionType::free_throw);  // levels of 3, then 10
    // Level 0 asks for 3, so a progress of 14 leaves 14 - 3 = 11 after the claim.
    datas().UpdateMission(index, 0, 14, false);
    std::vector<std::pair<int, GiftType>> paid;
    MS::MissionCard::onClaim.Add([&](int amount, GiftType type) { paid.emplace_back(amount, type); });
    MS::MissionPanel* panel = Open<MS::MissionPanel>();
    MS::MissionCard* card = nullptr;
    // The card is found by its mission index and not by its place, because the panel may show
    // missions in another order than the catalog.
    for (MS::MissionCard* c : panel->missionList)
        if (c->missionIndex() == index) card = c;
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->canBeClaimed());
    card->ClaimMission();
    card->ClaimMission();  // pressed again in the same frame
    ASSERT_EQ(paid.size(), 1u);
    // With 11 of 10 the next level could be claimed too, so a second press that counted would show
    // here as level 2 with a progress of 1.
    EXPECT_EQ(datas().GetMissionLevel(index), 1);
    EXPECT_EQ(datas().GetMissionProgression(index), 11);
    Seconds(0.6);  // the level-up animation refreshes the card
    EXPECT_TRUE(card->canBeClaimed()) << "11 of 10: the next level is claimable at once";
    EXPECT_EQ(card->m_nameText->text(), "Hole hunter - Level 2");
    EXPECT_EQ(card->m_progressText->text(), "11/10");
}

TEST_F(ProgressionTest, CompletedMissionsSinkToTheBottom) {
    BuildWorld();
    const auto& missions = m_app->assets().missions;
    for (int index : {0, 1}) {
        // Levels are indexed from 0, so the last one is size - 1. The mission is first put on it,
        // then moved one past it with the complete flag set.
        const int last = static_cast<int>(missions[static_cast<size_t>(index)].levels.size()) - 1;
        datas().UpdateMission(index, last, 0, false);
        datas().UpdateMission(index, last + 1, 0, true);
        ASSERT_TRUE(datas().GetMissionCompleteState(index));
    }
    MS::MissionPanel* panel = Open<MS::MissionPanel>();
    // The order of the child transforms is the order on screen, so it is read here instead of the
    // panel's own list.
    engine::Transform* list = panel->m_missionCardParent->transform();
    const int n = list->childCount();
    // Three cards at least keep positions 0, n - 2 and n - 1 apart.
    ASSERT_GE(n, 3);
    auto at = [&](int i) { return list->GetChild(i)->gameObject()->GetComponent<MS::MissionCard>(); };
    // Completed missions keep their catalog order among themselves, 0 before 1, and mission 2
    // moves up to the top.
    EXPECT_EQ(at(n - 2)->missionIndex(), 0);
    EXPECT_EQ(at(n - 1)->missionIndex(), 1);
    EXPECT_TRUE(at(n - 1)->m_completeText->gameObject()->activeSelf());
    EXPECT_FALSE(at(n - 1)->m_claimButton->gameObject()->activeSelf());
    EXPECT_EQ(at(0)->missionIndex(), 2);
}

// The list opens at the first card with a reward to claim, far down the list or not; with
// nothing to claim it opens at its top.
TEST_F(ProgressionTest, TheMissionListOpensAtTheFirstClaimableCard) {
    BuildWorld();
    const int late = static_cast<int>(MissionType::around_planet);
    // Every mission goes back to no progress, so the first pass has nothing to claim; -1 stands
    // for that pass.
    for (int i = 0; i < static_cast<int>(m_app->assets().missions.size()); ++i) datas().UpdateMission(i, 0, 0, false);
    for (int claimable : {-1, late}) {
        SCOPED_TRACE(claimable);
        if (claimable >= 0) datas().UpdateMission(claimable, 0, 1'000'000, false);
        MS::MissionPanel* panel = Open<MS::MissionPanel>();
        // The card parent moves up as the list scrolls, so its y is the scroll offset, with 0 at
        // the top.
        const float y = panel->m_missionCardParent->anchoredPosition().y;
        if (claimable < 0) {
            EXPECT_NEAR(y, 0.f, 0.5f);
        } else {
            const MS::MissionCard* card = nullptr;
            for (const MS::MissionCard* c : panel->missionList)
                if (c->missionIndex() == claimable) card = c;
            ASSERT_NE(card, nullptr);
            ASSERT_TRUE(card->canBeClaimed());
            EXPECT_GT(y, 0.f);
            EXPECT_NEAR(y, panel->ScrollOffsetOf(card), 0.5f);
            // The whole card is in the view.
            const auto* rect = card->gameObject()->GetComponent<engine::RectTransform>();
            // The card's y runs negative down the list and points at its pivot. At y -300 with
            // height 100 and pivot 0.5, the top edge is 300 - 50 = 250 below the top of the list.
            const float top = -rect->anchoredPosition().y - rect->rect().height * (1.f - rect->pivot().y);
            const float view = panel->m_missionCardParent->parentRect()->rect().height;
            EXPECT_GE(top, y);
            EXPECT_LE(top + rect->rect().height, y + view);
        }
        // The scroll position is chosen on opening, so the panel has to close before the next pass
        // can test it.
        ui().Back();
        Frames(2);
    }
}

TEST_F(ProgressionTest, TwoMissionsDoneInOneFrameAreAnnouncedOneAfterTheOther) {
    BuildWorld();
    MS::MissionNotificationPopup* banner = gm->missionClearPopup;
    ASSERT_NE(banner, nullptr);
    banner->gameObject()->SetActive(true);
    const auto& missions = m_app->assets().missions;
    // Both reports arrive with no frame between them, so the second has to wait in the queue and
    // must not replace the first.
    banner->CompletedMission(missions[0], 0);
    banner->CompletedMission(missions[1], 1);
    Frames(2);
    EXPECT_EQ(banner->m_missionNameText->text(), missions[0].name);
    // In units of one showing, the checks fall at about 0.8, 1.2 and 2.4: inside the first banner,
    // inside the second, and after both have ended.
    Seconds(MS::MissionNotificationPopup::showSeconds * 0.8);
    EXPECT_EQ(banner->m_missionNameText->text(), missions[0].name);
    Seconds(MS::MissionNotificationPopup::showSeconds * 0.4);
    EXPECT_EQ(banner->m_missionNameText->text(), missions[1].name);
    Seconds(MS::MissionNotificationPopup::showSeconds * 1.2);
    // The flag and the queue both have to be clear at the end, so that a later mission starts a
    // new run of banners.
    EXPECT_FALSE(banner->isChecking);
    EXPECT_TRUE(banner->missionClearedQueue.empty());
}

// ---- Settings and the exchange ----

TEST_F(ProgressionTest, SoundTogglesBackAndLeavingSettingsSaves) {
    BuildWorld();
    MS::SettingsPanel* settingsPanel = Open<MS::SettingsPanel>();
    const bool before = datas().isSoundActive();
    // Two toggles end at the starting value whatever it was, so the label is compared with that
    // value and not with a fixed text.
    for (int i = 0; i < 2; ++i) settingsPanel->ToggleSound();
    EXPECT_EQ(datas().isSoundActive(), before);
    EXPECT_EQ(settingsPanel->m_enableSoundButton->m_button->text(), before ? "Sound on" : "Sound off");
    settingsPanel->ToggleVibration();
    EXPECT_EQ(settingsPanel->m_enableVibrationButton->m_button->text(), "Vibration off");
    // Waits until the save countdown has run out. A value above zero after Back can then only come
    // from a save made on leaving.
    Seconds(1.5);
    ASSERT_EQ(Game::ApplicationManager::timeBeforeSave(), 0.f);
    ui().Back();
    EXPECT_GT(Game::ApplicationManager::timeBeforeSave(), 0.f) << "leaving always saves";
}

TEST_F(ProgressionTest, TheExchangeNeedsThePriceAndHappensOncePerPress) {
    BuildWorld();
    // The expected amounts come from the first shop item, so that item has to be the chest bought
    // below.
    const auto& item = m_app->assets().shopItems.front();
    MS::ShopPanel* shop = Open<MS::ShopPanel>();
    const uint64_t coins = datas().coins();
    datas().SetDiamonds(item.hardCurrencyPrice - 1);
    shop->OnBuyHCProduct(Game::GameAssets::ShopItemAsset::Id::ChestOfGold);
    EXPECT_EQ(datas().diamonds(), item.hardCurrencyPrice - 1);
    EXPECT_EQ(datas().coins(), coins);

    // Two presses in one frame go through the static event the cards use. The balance could pay
    // for both, so one price remaining shows that only the first counted.
    datas().SetDiamonds(item.hardCurrencyPrice * 2);
    MS::ShopCardHC::onBuyProduct.Invoke(Game::GameAssets::ShopItemAsset::Id::ChestOfGold);
    MS::ShopCardHC::onBuyProduct.Invoke(Game::GameAssets::ShopItemAsset::Id::ChestOfGold);  // same frame
    EXPECT_EQ(datas().diamonds(), item.hardCurrencyPrice);
    // The next frame lifts the block on repeated presses, so the same product can be bought again.
    Frames(1);
    shop->OnBuyHCProduct(Game::GameAssets::ShopItemAsset::Id::ChestOfGold);
    EXPECT_EQ(datas().diamonds(), 0) << "exactly the price leaves nothing";
    // Two purchases went through in all. The cast makes the product 64 bits wide, like the coin
    // count.
    EXPECT_EQ(datas().coins(), coins + 2 * static_cast<uint64_t>(item.softCurrencyAmount));
    EXPECT_EQ(shop->m_diamondText->text(), "0");
    EXPECT_EQ(MS::ShopCardHC::FormatN0(1500), "1,500");
}

TEST_F(ProgressionTest, TheShopFadesOutBeforeGoingBack) {
    BuildWorld();
    MS::ShopPanel* shop = Open<MS::ShopPanel>();
    Seconds(0.3);
    // Back only starts the fade, so the shop stays the current panel until the fade ends and is
    // then both replaced and switched off.
    ui().Back();
    EXPECT_EQ(ui().currentPanel, shop) << "still fading";
    Seconds(0.3);
    EXPECT_NE(ui().currentPanel, shop);
    EXPECT_FALSE(shop->gameObject()->activeSelf());
}

}  // namespace
}  // namespace roundtest
