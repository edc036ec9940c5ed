// The home panel and its upgrade buttons over the real main scene, on the virtual clock.
#include <cstdint>
#include <limits>
#include <string>

#include "Helpers/MathHelper.h"
#include "Scene/MainScene/UI/Panels/DebugPanel.h"
#include "Scene/MainScene/UI/Popup/DailyGiftPopup.h"
#include "Scene/MainScene/UI/Popup/GiftWheel/GiftWheelPopup.h"
#include "Scene/MainScene/UI/Popup/OfflineEarningNotificationPopup.h"
#include "Scene/MainScene/UI/Popup/OfflineEarningsPopup.h"
#include "Types/GiftType.h"
#include "UI/AUIManager.h"
#include "UI/AUIPopup.h"
#include "UI/PushButton.h"
#include "UI/UIShopButton.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "game/round/RoundFixture.h"

namespace hometest {
namespace {

using Game::ApplicationManager;
using Game::Helpers::MathHelper;
using Game::Scene::MainScene::UI::DailyGiftPopup;
using Game::Scene::MainScene::UI::GiftWheelPopup;
using Game::Scene::MainScene::UI::MainPanel;
using Game::Scene::MainScene::UI::OfflineEarningNotificationPopup;
using Game::Scene::MainScene::UI::OfflineEarningsPopup;
using Game::UI::UIShopButton;
// Serves both as the largest balance and as a saturated price, where one careless addition wraps
// round.
constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();

TEST(EngineeringNotationTest, FormatsEachRange) {
    const struct {
        // Three digits are kept: 12,345 gives 12.3K and 123,456 gives 123K. The unit and the
        // decimals are settled before rounding, so 9,999 becomes 10.00K and 999,999 becomes
        // 1,000K, not 1.00M. The largest value is printed as plain digits.
        uint64_t value;
        const char* text;
    } cases[] = {{0, "0"},           {999, "999"},         {1'000, "1.00K"},     {1'234, "1.23K"},
                 {9'999, "10.00K"},  {12'345, "12.3K"},    {123'456, "123K"},    {999'999, "1,000K"},
                 {1'500'000, "1.50M"}, {2'500'000'000, "2.50B"}, {kMax, "18446744073709551615"}};
    for (const auto& c : cases) EXPECT_EQ(MathHelper::ConvertToEgineeringNotation(c.value), c.text) << c.value;
}

TEST(OfflineEarningTest, AmountsByTimeAway) {
    const struct {
        int64_t away;
        // The prices 100, 200 and 301 average to 200 in whole numbers, and the results fit 12% of
        // that, or 24, per hour: 240 after 10 hours and 1152 after 48. A hundred hours pay no more
        // than 48. Four minutes pay nothing, although the same rate would come to 1.6.
        uint64_t expected;
    } cases[] = {{4 * 60, 0}, {10 * 3600, 240}, {48 * 3600, 1152}, {100 * 3600, 1152}};
    for (const auto& c : cases) EXPECT_EQ(MainPanel::OfflineEarning(c.away, 100, 200, 301), c.expected) << c.away;
    // Prices near the largest value average without wrapping round.
    EXPECT_GT(MainPanel::OfflineEarning(10 * 3600, kMax, kMax, kMax), kMax / 2);
}

TEST(FreeGiftTest, CountdownText) {
    const uint32_t now = 1'800'000'000;
    // A gift takes 14,400 seconds, or four hours, so two hours after the last one two hours
    // remain.
    EXPECT_EQ(MainPanel::FreeGiftText(MainPanel::FreeGiftRemaining(now - 7200, now)), "02h00m");
    // Leaves 187 minutes and 30 seconds. The text drops the seconds rather than rounding up, hence
    // 03h07m and not 03h08m.
    EXPECT_EQ(MainPanel::FreeGiftText(MainPanel::FreeGiftRemaining(now - 14'400 + 187 * 60 + 30, now)), "03h07m");
    // The limit itself counts as ready: exactly four hours have passed and nothing remains.
    EXPECT_EQ(MainPanel::FreeGiftText(MainPanel::FreeGiftRemaining(now - 14'400, now)), "Ready");
    EXPECT_EQ(MainPanel::FreeGiftText(MainPanel::FreeGiftRemaining(0, now)), "Ready");  // never taken
}

// Building the world is left to each test through Build, because balances, prices and application
// flags have to be in place before the panel first reads them.
class HomeTest : public roundtest::RoundTest {
protected:
    void SetUp() override {
        RoundTest::SetUp();
        // The tween manager is a singleton, so tweens started by an earlier test would otherwise
        // run on into this one.
        engine::TweenManager::Instance().KillAll();
        // Ties the tweens to the virtual clock, so that Seconds(1.0) also moves the drawers and
        // layouts by one second.
        engine::Runtime::Instance().AddHook(engine::Phase::Update, [] {
            engine::TweenManager::Instance().Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
        });
    }
    void TearDown() override {
        // Goes before the base teardown, so no tween is left in the shared manager for an object
        // of the old world.
        engine::TweenManager::Instance().KillAll();
        RoundTest::TearDown();
    }
    void Build() {
        BuildWorld();
        Frames(2);
        panel = gm->m_mainPanel;
        // A failed ASSERT in a helper leaves the helper, not the test that called it, so the test
        // would carry on with whatever panel holds.
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->gameObject()->activeInHierarchy());
    }
    // Prices 50, 60, 72, 120, 200, ... by level.
    void SetExamplePrices() {
        auto& game = settings();
        game.upgradeBasePrice = 50;
        game.upgradePriceMultiplier = 1.f;
        game.powerBonuses = {{0, 0.f}, {2, 0.f}, {3, 0.f}};
        // Each price is the one before times a factor: 50 x 1.2 = 60, 60 x 1.2 = 72, 72 x
        // 1.6666668 = 120, then 200. The last factor lies a shade above 5/3, so the product does
        // not land just under 120.
        game.priceMultipliers = {{0, 1.f}, {0, 1.2f}, {0, 1.6666668f}};
    }
    UIShopButton* strength() const { return panel->m_upgradeButtons[0]; }
    // Calls the click handler directly, past the pointer events, so a disabled button has to
    // refuse the press by itself.
    static void Press(Game::UI::PushButton* button) { button->OnClick(); }

    MainPanel* panel = nullptr;
};

TEST_F(HomeTest, UpgradeExampleBadgeAndPurchase) {
    SetExamplePrices();
    ASSERT_EQ(settings().GetUpgradePrice(3), 120u);
    datas().SetCoins(120);
    Build();
    UIShopButton* button = strength();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->cost(), 50u);
    // The badge counts the levels that the balance buys in a row: 50 + 60 = 110 fits into 120, and
    // a third at 72 would need 182.
    EXPECT_EQ(button->notificationValue(), "2");
    int purchases = 0;
    button->onPurchase.Add([&] { ++purchases; });
    Press(button->m_button);
    EXPECT_EQ(purchases, 1);
    EXPECT_EQ(datas().coins(), 70u);
    EXPECT_EQ(datas().strengthLevel(), 1);
    EXPECT_EQ(button->cost(), 60u);
    EXPECT_EQ(button->GetProgressionText(), "Power 5% ");
    // After the purchase 70 coins are left. The next level at 60 fits, and the 10 that remain do
    // not reach 72.
    EXPECT_EQ(button->notificationValue(), "1");
    EXPECT_EQ(panel->m_coinText->text(), "70");
    // Buying again and again in one frame charges each level once, until the balance is short.
    Press(button->m_button);
    Press(button->m_button);
    // The first press takes 60 from 70. The second finds 10 coins against a price of 72, so the
    // level, the balance and the purchase count stay as they were.
    EXPECT_EQ(datas().coins(), 10u);
    EXPECT_EQ(datas().strengthLevel(), 2);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(purchases, 2);
}

TEST_F(HomeTest, ExactBalanceBuysAndGoldenBallKeepsItsPrice) {
    datas().SetCoins(settings().GetUpgradePrice(0));
    datas().SetDiamonds(120);
    Build();
    EXPECT_TRUE(strength()->isEnabled());
    Press(strength()->m_button);
    EXPECT_EQ(datas().coins(), 0u);
    UIShopButton* golden = panel->m_goldenBallDiamondButton;
    const uint64_t price = golden->cost();
    Press(golden->m_button);
    EXPECT_EQ(datas().diamonds(), 120 - static_cast<int>(price));
    EXPECT_EQ(golden->cost(), price);
    EXPECT_EQ(datas().GetBallCount(1), 10);
    EXPECT_EQ(datas().selectedBallId(), 1);
    EXPECT_EQ(datas().GetUpgradeLevel(static_cast<int>(UIShopButton::UpgradeType::GoldenBall)), 0);
    EXPECT_EQ(datas().speedLevel(), 0);
}

TEST_F(HomeTest, NegativeDiamondBalanceAffordsNothing) {
    // The balance is signed while the button works with unsigned amounts. Converted directly, -5
    // would become a huge number that affords everything, so it has to be read as zero.
    datas().SetDiamonds(-5);
    Build();
    UIShopButton* golden = panel->m_goldenBallDiamondButton;
    EXPECT_EQ(golden->GetCurrencyAmount(), 0u);
    EXPECT_FALSE(golden->isEnabled());
    Press(golden->m_button);
    EXPECT_EQ(datas().diamonds(), -5);
    EXPECT_EQ(datas().GetBallCount(1), 0);
}

TEST_F(HomeTest, AffordableLevelsStayBounded) {
    auto& game = settings();
    const Game::GameConfig& config = m_app->config();
    // Saturated prices next to the largest balance: the sum would wrap round.
    game.priceMultipliers = {{0, 1.f}, {0, 1e30f}};
    // The first level is cheap and the next one costs kMax. What is left after the first falls
    // short of that, so the count stops at one.
    EXPECT_EQ(UIShopButton::AffordableLevels(config, 0, kMax), 1);
    EXPECT_EQ(UIShopButton::AffordableLevels(config, 1, kMax), 1);
    // One coin below the saturated price buys nothing, while the exact balance above buys one
    // level and empties the purse.
    EXPECT_EQ(UIShopButton::AffordableLevels(config, 1, kMax - 1), 0);
    // Free levels: as many as the badge shows, never an endless count.
    game.upgradeBasePrice = 0;
    // A price of zero never uses up the balance, so the limit on the badge is what ends the count.
    EXPECT_EQ(UIShopButton::AffordableLevels(config, 0, 0), UIShopButton::maxBadgeLevels);
}

TEST_F(HomeTest, GoalTexts) {
    settings().characterUnlockDistance = {350.f, 800.f, 1400.f, 2200.f};  // whatever the tuning says
    Build();
    const int goals = static_cast<int>(settings().characterUnlockDistance.size());
    for (int i = 0; i < goals - 1; ++i) datas().IncrementWorldCurrentGoal(0);
    panel->ResetGame();
    EXPECT_EQ(panel->m_nextCharacterUnlockText->text(),
              "Score a basket at <color=#9A0E00>2,200 ft</color> distance to unlock a new planet!");
    EXPECT_EQ(panel->m_distanceTargetText->text(), "2,200");
    datas().IncrementWorldCurrentGoal(0);
    panel->ResetGame();
    EXPECT_EQ(panel->m_nextCharacterUnlockText->text(),
              "Perform a <color=#9A0E00>Perfect Shot</color> to travel to a new planet!");
    EXPECT_EQ(panel->m_distanceTargetText->text(), "");
    // Every goal of the last planet.
    const int last = static_cast<int>(m_app->assets().planets.size()) - 1;
    datas().UnlockWorld(last);
    datas().SetSelectedWorldId(last);
    for (int i = 0; i < goals; ++i) datas().IncrementWorldCurrentGoal(last);
    panel->ResetGame();
    EXPECT_EQ(panel->m_nextCharacterUnlockText->text(), "Open lockers to travel to an other planet!");
}

// A new day and offline earnings both due at the first showing: the gift's popup stays until its
// button collects it, the balances behind it count the gift in only then, and the offline
// earnings come after it has gone. A second showing grants nothing.
TEST_F(HomeTest, TheDailyGiftWaitsForCollectAndTheOfflineEarningsForTheGift) {
    ApplicationManager::newDay = true;
    ApplicationManager::needOfflineEarningCheck = true;
    ApplicationManager::timeSinceLastAppQuit = 10 * 3600;
    Build();
    Game::UI::AUIManager& ui = *gm->m_mainSceneManager->m_UIManager;
    auto* gift = ui.GetPopup<DailyGiftPopup>();
    auto* offline = ui.GetPopup<OfflineEarningsPopup>();
    EXPECT_FALSE(ApplicationManager::newDay);
    EXPECT_EQ(datas().diamonds(), 100);
    EXPECT_EQ(datas().coins(), 10'000u);
    Seconds(1.0);
    ASSERT_TRUE(gift->gameObject()->activeInHierarchy());
    EXPECT_EQ(ui.activePopup, gift);
    EXPECT_FALSE(offline->gameObject()->activeInHierarchy());
    EXPECT_TRUE(ApplicationManager::needOfflineEarningCheck);
    EXPECT_EQ(panel->m_diamondText->text(), "0");
    EXPECT_EQ(panel->m_coinText->text(), "0");
    // The purchase buttons go by the balances shown: nothing is affordable yet.
    EXPECT_FALSE(strength()->isEnabled());
    EXPECT_FALSE(panel->m_goldenBallDiamondButton->isEnabled());

    Press(gift->m_closeAnimButton);
    EXPECT_EQ(panel->m_diamondText->text(), "100");
    EXPECT_EQ(panel->m_coinText->text(), "10.0K");
    EXPECT_TRUE(strength()->isEnabled());
    EXPECT_TRUE(panel->m_goldenBallDiamondButton->isEnabled());
    ASSERT_TRUE(FramesUntil([&] { return !gift->gameObject()->activeInHierarchy(); }, 2.0));
    EXPECT_TRUE(offline->gameObject()->activeInHierarchy());
    EXPECT_EQ(ui.activePopup, offline);
    EXPECT_FALSE(ApplicationManager::needOfflineEarningCheck);

    panel->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(true);
    EXPECT_EQ(datas().diamonds(), 100);
    EXPECT_EQ(datas().coins(), 10'000u);
}

// Closed by the back action instead of its button, the gift is shown as soon as it has gone.
TEST_F(HomeTest, TheDailyGiftClosedByBackStillShowsInTheBalances) {
    ApplicationManager::newDay = true;
    Build();
    Game::UI::AUIManager& ui = *gm->m_mainSceneManager->m_UIManager;
    EXPECT_EQ(panel->m_diamondText->text(), "0");
    ui.Back();
    EXPECT_FALSE(ui.GetPopup<DailyGiftPopup>()->gameObject()->activeInHierarchy());
    EXPECT_EQ(panel->m_diamondText->text(), "100");
    EXPECT_EQ(panel->m_coinText->text(), "10.0K");
    EXPECT_TRUE(strength()->isEnabled());
}

// The other way round: offline earnings on show, unpaid, when a new day arrives with the trusted
// time of a return. The gift waits for that popup and for the reminder question its closing asks;
// the balances count the gift at its Collect; and the amount left unpaid is offered again after
// the gift.
TEST_F(HomeTest, ANewDayOverOfflineEarningsWaitsAndTheUnpaidAmountComesBackAfterTheGift) {
    datas().SetFirstTimeOEPopup(true);
    ApplicationManager::needOfflineEarningCheck = true;
    ApplicationManager::timeSinceLastAppQuit = 10 * 3600;
    Build();
    Game::UI::AUIManager& ui = *gm->m_mainSceneManager->m_UIManager;
    auto* gift = ui.GetPopup<DailyGiftPopup>();
    auto* offline = ui.GetPopup<OfflineEarningsPopup>();
    auto* question = ui.GetPopup<OfflineEarningNotificationPopup>();
    Seconds(1.0);
    ASSERT_TRUE(offline->gameObject()->activeInHierarchy());
    const uint64_t amount = offline->coinGain();
    ASSERT_GT(amount, 0u);

    // Back from elsewhere on a new day: what a successful check raises.
    ApplicationManager::newDay = true;
    ApplicationManager::needOfflineEarningCheck = true;
    ApplicationManager::onUTCTimeUpdated.Invoke();
    Frames(2);
    EXPECT_TRUE(offline->gameObject()->activeInHierarchy());
    EXPECT_EQ(offline->coinGain(), amount);
    EXPECT_FALSE(gift->gameObject()->activeInHierarchy());
    EXPECT_EQ(datas().diamonds(), 0) << "not granted while it waits";

    ui.Back();  // closed unpaid
    Frames(2);
    EXPECT_TRUE(question->gameObject()->activeInHierarchy());
    EXPECT_FALSE(gift->gameObject()->activeInHierarchy()) << "the question is never asked beside the gift";
    question->declineButton()->onClick.Invoke();
    Frames(2);
    ASSERT_TRUE(gift->gameObject()->activeInHierarchy());
    EXPECT_EQ(datas().diamonds(), 100);
    EXPECT_EQ(panel->m_diamondText->text(), "0");
    EXPECT_EQ(panel->m_coinText->text(), "0");

    Seconds(0.6);
    Press(gift->m_closeAnimButton);
    EXPECT_EQ(panel->m_diamondText->text(), "100");
    ASSERT_TRUE(FramesUntil([&] { return !gift->gameObject()->activeInHierarchy(); }, 2.0));
    Frames(2);
    ASSERT_TRUE(offline->gameObject()->activeInHierarchy()) << "the unpaid amount is offered again";
    EXPECT_EQ(offline->coinGain(), amount);
    ASSERT_TRUE(FramesUntil([&] { return offline->m_collectCoinsButton->isInteractable(); }, 5.0));
    offline->OnCollectCoins();
    EXPECT_EQ(datas().coins(), 10'000u + amount);
    EXPECT_FALSE(ApplicationManager::needOfflineEarningCheck);
    Seconds(2.0);
    panel->ResetGame();  // the next round home: nothing is offered twice
    Frames(2);
    EXPECT_FALSE(offline->gameObject()->activeInHierarchy());
    EXPECT_EQ(datas().coins(), 10'000u + amount);
}

// A new day while the gift wheel spins: the wheel is not closed under the spin, and the daily
// gift follows it, counted in the balances at its Collect.
TEST_F(HomeTest, ANewDayDuringAGiftWheelSpinWaitsForTheWheel) {
    settings().wheelGifts.assign(8, {Game::Types::GiftType::Gold, 100});
    Build();
    ApplicationManager::utcInitialized = true;
    ApplicationManager::utcLaunchTime = 1'767'268'800;  // 2026-01-01 12:00 UTC
    Game::UI::AUIManager& ui = *gm->m_mainSceneManager->m_UIManager;
    auto* gift = ui.GetPopup<DailyGiftPopup>();
    gm->m_mainSceneManager->OpenGiftWheelPopup();
    Frames(2);
    auto* wheel = ui.GetPopup<GiftWheelPopup>();
    wheel->Spin();
    Seconds(0.5);
    ASSERT_TRUE(wheel->isSpinning());
    ApplicationManager::newDay = true;
    ApplicationManager::onUTCTimeUpdated.Invoke();
    Frames(2);
    EXPECT_TRUE(wheel->gameObject()->activeInHierarchy());
    EXPECT_TRUE(wheel->isSpinning());
    EXPECT_FALSE(gift->gameObject()->activeInHierarchy());

    ASSERT_TRUE(FramesUntil([&] { return wheel->m_collectButton->isInteractable(); }, 8.0));
    wheel->Collect();
    ASSERT_TRUE(FramesUntil([&] { return gift->gameObject()->activeInHierarchy(); }, 3.0));
    EXPECT_EQ(datas().coins(), 10'100u);
    EXPECT_EQ(panel->m_coinText->text(), "100") << "the wheel's gift shows, the daily gift waits for Collect";
    EXPECT_EQ(panel->m_diamondText->text(), "0");
    Seconds(0.6);
    Press(gift->m_closeAnimButton);
    EXPECT_EQ(panel->m_coinText->text(), "10.1K");
    EXPECT_EQ(panel->m_diamondText->text(), "100");
}

// A planet change from the club house or the planet-quit popup leaves the upgrade buttons shown:
// they still show, charge and write the new planet's levels.
TEST_F(HomeTest, APlanetChangeWhileTheUpgradesAreShownRepricesThem) {
    SetExamplePrices();
    datas().UnlockWorld(1);
    datas().SetSelectedWorldId(1);
    datas().SetCoins(500);
    datas().SetSelectedWorldId(0);
    datas().SetStrengthLevel(3);
    datas().SetCoins(1000);
    Build();
    ASSERT_EQ(strength()->level, 3);
    ASSERT_EQ(strength()->cost(), 120u);
    gm->m_mainSceneManager->OnWorldChange(1);
    Seconds(3.0);  // the travel and the return home
    ASSERT_EQ(datas().selectedWorldId(), 1);
    ASSERT_TRUE(strength()->gameObject()->activeInHierarchy());
    EXPECT_EQ(strength()->level, 0);
    EXPECT_EQ(strength()->cost(), 50u);
    EXPECT_EQ(strength()->GetProgressionText(), "Power 0% ");
    Press(strength()->m_button);
    EXPECT_EQ(datas().strengthLevel(), 1);
    EXPECT_EQ(datas().coins(), 450u);
    datas().SetSelectedWorldId(0);
    EXPECT_EQ(datas().strengthLevel(), 3);
    EXPECT_EQ(datas().coins(), 1000u);
}

TEST_F(HomeTest, FreeGiftBecomesReadyOnTrustedTime) {
    ApplicationManager::utcInitialized = true;
    ApplicationManager::utcLaunchTime = 1'800'000'000;
    // Four hours after this moment is launch time plus two seconds, so the gift is still pending
    // after Build and ready once three more seconds have run.
    datas().SetLastFreeGiftTime(1'800'000'000 - 14'400 + 2);
    Build();
    EXPECT_NE(panel->m_freeGiftButton->text(), "Ready");
    EXPECT_FALSE(panel->freeGiftActivated());
    Seconds(3.0);
    EXPECT_EQ(panel->m_freeGiftButton->text(), "Ready");
    EXPECT_TRUE(panel->freeGiftActivated());
    panel->ResetFreeGift();
    EXPECT_FALSE(panel->freeGiftActivated());
    // Taking the gift starts the full four hours again, counted from the present moment.
    EXPECT_EQ(panel->m_freeGiftButton->text(), "04h00m");
    // The container must be left upright, whatever angle it had while the gift was ready.
    EXPECT_EQ(panel->m_freeGiftImageContainer->transform()->localRotation(), 0.f);
}

TEST_F(HomeTest, RepeatedPressesLeaveNothingStuck) {
    Build();
    // Hide-UI twice restores the controls.
    Press(panel->m_hideUIButton);
    EXPECT_FALSE(panel->m_hideUIContainer->activeSelf());
    Press(panel->m_hideUIButton);
    EXPECT_TRUE(panel->m_hideUIContainer->activeSelf());
    // The drawer opened and closed many times in one frame ends where it rests.
    const float closedX = panel->m_bonusLayout->anchoredPosition().x;
    panel->OpenBonusLayout();
    panel->OpenBonusLayout();
    Seconds(1.0);
    const float openX = panel->m_bonusLayout->anchoredPosition().x;
    // The drawer travels 840 in total. A second opening that added its own offset to the first
    // would end at 1680.
    EXPECT_NEAR(openX - closedX, 840.f, 0.5f);
    panel->CloseBonusLayout();
    panel->CloseBonusLayout();
    panel->OpenBonusLayout();
    panel->CloseBonusLayout();
    Seconds(1.0);
    // Of several calls in one frame the last decides, and the drawer returns to its exact resting
    // place instead of drifting with each round trip.
    EXPECT_NEAR(panel->m_bonusLayout->anchoredPosition().x, closedX, 0.5f);
    EXPECT_FALSE(panel->isBonusOpen());
    EXPECT_FALSE(panel->m_closeBonusModal->gameObject()->activeSelf());
    // The shot clears the drawer away and the round's return brings the controls back.
    panel->OpenBonusLayout();
    datas().SetCoins(1000);
    // With 1000 coins the upgrade is affordable, so a refusal further down cannot be put down to a
    // short balance.
    panel->CoinPurchase();
    panel->StopArrow();
    EXPECT_FALSE(panel->isBonusOpen());
    // A tap on an upgrade while the buttons slide away buys nothing.
    ASSERT_TRUE(strength()->m_button->isInteractable());
    // Mind the first letter: isInteractable() still reports true for the button here, while
    // IsInteractable() is false as soon as StopArrow has run. A tap during the slide depends on
    // the second.
    EXPECT_FALSE(strength()->m_button->IsInteractable());
    EXPECT_FALSE(panel->m_clubHouseBoutton->isInteractable());
    panel->OnStartGame();
    EXPECT_FALSE(panel->m_leftLayout->gameObject()->activeSelf());
    panel->ResetGame();
    // The layouts slide back over time, so positions and controls are checked after the movement
    // has had time to end.
    Seconds(1.2);
    EXPECT_TRUE(panel->m_clubHouseBoutton->isInteractable());
    EXPECT_NEAR(panel->m_leftLayout->anchoredPosition().x, 0.f, 0.5f);
    EXPECT_NEAR(panel->m_bonusLayout->anchoredPosition().x, closedX, 0.5f);
    EXPECT_TRUE(strength()->m_button->IsInteractable());
}

}  // namespace
}  // namespace hometest

namespace hometest {
namespace {

// The golden-ball launches left are shown on the buttons that give more, from a gain to the
// last launch used; with none left the count is hidden.
TEST_F(HomeTest, GoldenBallLaunchesLeftAreShown) {
    Build();
    ASSERT_EQ(panel->m_goldenBallCountTexts.size(), 2u);
    auto shown = [&] {
        std::string texts;
        for (engine::Text* t : panel->m_goldenBallCountTexts)
            texts += (t->gameObject()->activeInHierarchy() ? t->text() : std::string("-")) + ";";
        return texts;
    };
    EXPECT_EQ(shown(), "-;-;");
    panel->OnGoldenBallPurchase(1);  // a watched free-ball video
    EXPECT_EQ(shown(), "1;1;");
    panel->OnGoldenBallPurchase(10);
    EXPECT_EQ(shown(), "11;11;");
    // Drives use launches; back home the count follows.
    for (int i = 0; i < 11; ++i) datas().RemoveBall(1);
    panel->ResetGame();
    EXPECT_EQ(shown(), "-;-;");
}

TEST_F(HomeTest, MissionBadgeCountsClaimableMissions) {
    Build();
    EXPECT_FALSE(panel->m_missionCircle->activeSelf());
    datas().UpdateMission(0, 0, 1'000'000, false);
    datas().UpdateMission(2, 0, 1'000'000, false);
    // Changing the mission data does not announce itself here, so the test raises the event the
    // badge listens to.
    Game::Scene::MainScene::MainSceneManager::OnMissionCanBeClaimed.Invoke();
    EXPECT_TRUE(panel->m_missionCircle->activeSelf());
    EXPECT_EQ(panel->m_missionCircleNumber->text(), "2");
}

}  // namespace
}  // namespace hometest

namespace hometest {
namespace {

TEST_F(HomeTest, DebugPanelListsTheScenesScreens) {
    Build();
    auto* scene = gm->m_mainSceneManager;
    auto* debug = scene->TryOpenPanel<Game::Scene::MainScene::UI::DebugPanel>();
    ASSERT_NE(debug, nullptr);
    Frames(1);
    Game::UI::AUIManager* ui = scene->m_UIManager;
    // Every registered screen but the home panel (outside the navigation) and itself.
    const size_t expected = ui->panels.size() - 2 + ui->popups.size();
    EXPECT_EQ(debug->buttons().size(), expected);
    Game::UI::PushButton* quit = nullptr;
    // Looks the button up by its text, the class name of the screen, so the test does not depend
    // on the order of the list.
    for (auto* button : debug->buttons())
        if (button->text() == "PlanetQuitPopup") quit = button;
    ASSERT_NE(quit, nullptr);
    Press(quit);
    EXPECT_TRUE(ui->activePopup && ui->activePopup->gameObject()->activeSelf());
    // The popup is closed first, so that the back button then acts on the debug panel alone.
    ui->CloseActivePopup(false);
    Press(debug->m_backButton);
    Frames(1);
    EXPECT_FALSE(debug->gameObject()->activeSelf());
}

}  // namespace
}  // namespace hometest
