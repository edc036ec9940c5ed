// The offline-earnings popup over the real main scene: the count-up, one payment however often
// collect is pressed, the tripling video, closing before collecting, and the reminder question.
#include "ApplicationManager.h"
#include "GameDatas.h"
#include "RewardFixture.h"
#include "Scene/MainScene/UI/Popup/OfflineEarningNotificationPopup.h"
#include "Scene/MainScene/UI/Popup/OfflineEarningsPopup.h"
#include "UI/PushButton.h"
#include "UI/UICurrencyUpdater.h"
#include "engine/platform/AnalyticsBackends.h"
#include "engine/ui/Text.h"

namespace rewardtest {
namespace {

using Game::ApplicationManager;
using Game::Scene::MainScene::UI::OfflineEarningNotificationPopup;
using Game::Scene::MainScene::UI::OfflineEarningsPopup;

// Every test gets a freshly built world. The popup pays into datas().coins(), so the tests take
// the balance first and compare differences, while the pending claim is read from the static
// ApplicationManager::oeNeedToBeClaimed.
class OfflineEarningsTest : public RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        BuildWorld();
    }
    // The amount is set after the popup opens, then one frame runs, so callers see the popup at
    // the start of its count. Returns null when the scene opens no popup.
    OfflineEarningsPopup* Open(uint64_t amount) {
        auto* popup = scene().TryOpenPopup<OfflineEarningsPopup>();
        if (popup) popup->SetEarning(amount);
        Frames(1);
        return popup;
    }
    // Returns the amount text, not visibility. It hides the base fixture's Shown inside this
    // class, which is why visibility checks below spell out RewardTest::Shown.
    static std::string Shown(OfflineEarningsPopup* p) { return p->m_coinGainText->field->text(); }
};

TEST_F(OfflineEarningsTest, CountsUpThenPaysOnceAndClearsTheClaim) {
    const uint64_t coins = datas().coins();
    OfflineEarningsPopup* popup = Open(1234);
    EXPECT_TRUE(ApplicationManager::oeNeedToBeClaimed);
    EXPECT_FALSE(popup->m_collectCoinsButton->isInteractable());
    // The two samples, at about 1.5 s and 3.2 s, fall on either side of the end of the count. The
    // other tests wait 3.2 s for the same reason.
    Seconds(1.5);
    EXPECT_NE(Shown(popup), "1.23K");  // still counting
    Seconds(1.7);
    EXPECT_EQ(Shown(popup), "1.23K");
    ASSERT_TRUE(popup->m_collectCoinsButton->isInteractable());
    // No frame runs between the two presses, so the second must be refused by state the first one
    // set at once, not by the popup having closed. The balance is checked in full because the text
    // shortens 1234 to 1.23K.
    popup->OnCollectCoins();
    popup->OnCollectCoins();
    EXPECT_EQ(datas().coins(), coins + 1234);
    EXPECT_FALSE(ApplicationManager::oeNeedToBeClaimed);
    ASSERT_TRUE(FramesUntil([&] { return !RewardTest::Shown(popup); }, 2.0));
    EXPECT_EQ(datas().coins(), coins + 1234);
}

TEST_F(OfflineEarningsTest, TheVideoTriples1234Into3702) {
    EnableVideos();
    const uint64_t coins = datas().coins();
    OfflineEarningsPopup* popup = Open(1234);
    Seconds(3.2);
    ASSERT_TRUE(popup->m_collectCoinsRewardButton->isInteractable());
    popup->OnCollectRewardedClick();
    popup->OnCollectRewardedClick();
    popup->OnCollectCoins();  // not while the video is out
    ASSERT_TRUE(FramesUntil([&] { return popup->hasCollectCoins(); }, 4.0));
    EXPECT_EQ(datas().coins(), coins + 3702);
    // Leaves time for a late second payment: a repeated triple would give 7404 and an added plain
    // collect 4936, instead of 3702.
    Seconds(2.0);
    EXPECT_EQ(datas().coins(), coins + 3702);
    EXPECT_FALSE(RewardTest::Shown(popup));
}

TEST_F(OfflineEarningsTest, AWatchedTriplingIsPaidEvenWhenThePopupClosesBeforeItsStamp) {
    EnableVideos();
    const uint64_t coins = datas().coins();
    OfflineEarningsPopup* popup = Open(1000);
    Seconds(3.2);
    popup->OnCollectRewardedClick();
    // The multiplier text turning active marks the moment after the reward when the popup is still
    // animating. Closing there must settle 3 x 1000 within Close itself, as no frame runs before
    // the balance is read.
    ASSERT_TRUE(FramesUntil([&] { return popup->m_multiplierNumberText->gameObject()->activeInHierarchy(); }, 3.0));
    popup->Close();
    EXPECT_EQ(datas().coins(), coins + 3000);
    EXPECT_FALSE(ApplicationManager::oeNeedToBeClaimed);
    Seconds(2.0);
    EXPECT_EQ(datas().coins(), coins + 3000);
}

// The popup goes while its video plays (the back action, or another popup taking its place): a
// video watched to its end still pays the tripled amount once and reports it once, one abandoned
// pays nothing, and the processing popup never stays up.
TEST_F(OfflineEarningsTest, AVideoThatEndsAfterThePopupWentIsPaidOnceAndTakesTheProcessingPopupDown) {
    engine::AnalyticsSdk::Initialize();
    EnableVideos();
    HoldVideos();
    struct Case {
        bool back;  // else closed by another popup
        bool watched;
    };
    // The cases share one world, so the balance and the count of end events are taken anew in each
    // pass and only their change is checked.
    for (const Case c : {Case{true, true}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(std::string(c.back ? "back" : "replaced") + (c.watched ? ", watched" : ", abandoned"));
        const uint64_t coins = datas().coins();
        const size_t ends = SdkEvents("ads:rewarded:triple_offline_earning:end").size();
        OfflineEarningsPopup* popup = Open(1000);
        Seconds(3.2);
        ASSERT_TRUE(popup->m_collectCoinsRewardButton->isInteractable());
        popup->OnCollectRewardedClick();
        // The held video starts some frames after the click; finishVideo is set once there is one
        // to finish.
        ASSERT_TRUE(FramesUntil([&] { return finishVideo != nullptr; }, 2.0));
        EXPECT_TRUE(ProcessingShown());
        if (c.back) {
            ui().Back();  // the processing popup first
            ui().Back();
        } else {
            // Closes the earnings popup directly, without a back action for the processing popup,
            // so here the end of the video has to take that one down.
            popup->Close();
        }
        EXPECT_FALSE(RewardTest::Shown(popup));
        FinishVideo(c.watched);
        Frames(2);
        EXPECT_FALSE(ProcessingShown());
        EXPECT_EQ(datas().coins(), coins + (c.watched ? 3000 : 0));
        // An abandoned video leaves the claim pending, which is what lets the amount be offered
        // again below.
        EXPECT_EQ(ApplicationManager::oeNeedToBeClaimed, !c.watched);
        EXPECT_EQ(SdkEvents("ads:rewarded:triple_offline_earning:end").size(), ends + (c.watched ? 1 : 0));
        Seconds(2.0);
        EXPECT_EQ(datas().coins(), coins + (c.watched ? 3000 : 0));
        if (!c.watched) {
            // The amount waits, ready to collect at the next opening.
            popup = Open(1000);
            // Half a second is shorter than a full count, so an interactable button here means the
            // reopened amount did not have to count up again.
            Seconds(0.5);
            ASSERT_TRUE(popup->m_collectCoinsButton->isInteractable());
            popup->OnCollectCoins();
            // The plain amount, 1000 and not 3000: the abandoned video leaves no tripling behind.
            EXPECT_EQ(datas().coins(), coins + 1000);
            Seconds(1.5);
        }
    }
    engine::AnalyticsSdk::Shutdown();
}

TEST_F(OfflineEarningsTest, ClosingBeforeCollectingPaysNothingAndTheSameAmountIsReadyAgain) {
    const uint64_t coins = datas().coins();
    int closes = 0;
    OfflineEarningsPopup* popup = Open(500);
    popup->onClose.Add([&] { ++closes; });
    // One second is still inside the count, so this closes before collecting is possible.
    Seconds(1.0);
    popup->Close();  // mid-count
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(datas().coins(), coins);
    EXPECT_TRUE(ApplicationManager::oeNeedToBeClaimed);

    popup = Open(500);
    Seconds(3.2);
    EXPECT_EQ(Shown(popup), "500");
    ASSERT_TRUE(popup->m_collectCoinsButton->isInteractable());
    popup->OnCollectCoins();
    EXPECT_EQ(datas().coins(), coins + 500);
}

TEST_F(OfflineEarningsTest, TheReminderQuestionTurnsRemindersOnOnlyWhenAccepted) {
    auto* question = scene().TryOpenPopup<OfflineEarningNotificationPopup>();
    ASSERT_NE(question, nullptr);
    int declined = 0, confirmed = 0;
    question->onDecline.Add([&] { ++declined; });
    // Invoking onClick goes through the button's own wiring, and the results are checked without
    // running a frame, so closing and the event must both happen within the call.
    question->declineButton()->onClick.Invoke();
    EXPECT_FALSE(RewardTest::Shown(question));
    EXPECT_EQ(declined, 1);
    EXPECT_FALSE(datas().enableOENotifications());

    question = scene().TryOpenPopup<OfflineEarningNotificationPopup>();
    // Attached again for the second opening, so a decline fired by accepting would raise the count
    // above 1.
    question->onDecline.Add([&] { ++declined; });
    question->onConfirm.Add([&] { ++confirmed; });
    question->confirmButton()->onClick.Invoke();
    EXPECT_FALSE(RewardTest::Shown(question));
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(declined, 1);  // accepting is not also declining
    EXPECT_TRUE(datas().enableOENotifications());
}

}  // namespace
}  // namespace rewardtest
