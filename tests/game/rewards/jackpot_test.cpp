// The jackpot slot over the real main scene: the strip drawn at each opening, the first
// jackpot's ×30, the gauge emptied by the lever only, one pull per video, the win, and a close
// mid-spin that still counts the pull.
#include <algorithm>
#include <cmath>

#include "GameConfig.h"
#include "GameDatas.h"
#include "RewardFixture.h"
#include "Scene/MainScene/UI/Popup/Jackpot/JackpotPopup.h"
#include "Scene/MainScene/UI/Popup/Jackpot/MultiplierText.h"
#include "UI/PushButton.h"
#include "engine/platform/AnalyticsBackends.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace rewardtest {
namespace {

using Game::Scene::MainScene::UI::JackpotPopup;
using Game::Scene::MainScene::UI::MultiplierText;

// Plays the jackpot popup from the drawing of its strip to the payout and counts pulls through the
// mission event. The multiplier is drawn when the popup opens, and the lever only starts the video
// and then the spin that ends on it. So the tests can read the draw before anything turns and
// compare it with the strip, the gain and the saved data. The event is static and is cleared
// before the world is built, because its handler captures the fixture.
class JackpotTest : public RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        JackpotPopup::onMissionUpdate.Clear();
        BuildWorld();
        JackpotPopup::onMissionUpdate.Add([this](int mission, int, bool) {
            if (mission == 5) ++pulls;
        });
    }
    // The coins passed in are the amount to be multiplied. Two frames run before the popup is
    // read.
    JackpotPopup* Open(uint64_t coins) {
        scene().OpenJackpotPopup(coins);
        Frames(2);
        return Popup<JackpotPopup>();
    }
    static std::string Label(JackpotPopup* j, int i) { return j->Labels()[static_cast<size_t>(i)]->m_text->text(); }
    int pulls = 0;
};

TEST_F(JackpotTest, EachOpeningBuildsFiftyAlternatingLabelsWithTheDrawOnLabel48) {
    ASSERT_TRUE(datas().isFirstJackpot());
    JackpotPopup* jackpot = Open(300);
    for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE(opening);
        // Label 1 shows the multiplier of the opening before, or x10 when there was none. It is
        // read before the popup opens again, because opening draws a new one.
        const std::string previous = "x" + std::to_string(opening == 0 ? 10 : jackpot->jackpotMultiplier());
        if (opening > 0) jackpot = Open(300);
        const auto labels = jackpot->Labels();
        ASSERT_EQ(labels.size(), 50u);
        for (size_t i = 0; i < labels.size(); ++i) {
            const engine::Color c = labels[i]->m_image->color();
            // Even labels are blue and odd ones green, so label 48 is a blue one.
            const engine::Color want = i % 2 == 0 ? jackpot->m_blueMultiplierBackgroundColor
                                                  : jackpot->m_greenMultiplierBackgroundColor;
            EXPECT_EQ(c.r, want.r);
            EXPECT_EQ(c.g, want.g);
        }
        EXPECT_EQ(Label(jackpot, 1), previous);
        EXPECT_EQ(Label(jackpot, 48), "x" + std::to_string(jackpot->jackpotMultiplier()));
        if (opening == 0) {
            EXPECT_EQ(jackpot->jackpotMultiplier(), 30);  // the first jackpot
        }
        // The first opening uses up the fixed 30, so later ones draw from the table.
        EXPECT_FALSE(datas().isFirstJackpot());
        jackpot->Close();
    }
}

TEST_F(JackpotTest, TheLeverEmptiesTheGaugeOncePerVideoAndTheStripStopsOnTheDraw) {
    datas().SetJackpotProgression(settings().gamesForJackpot);
    EnableVideos();
    JackpotPopup* jackpot = Open(300);
    EXPECT_EQ(datas().jackpotProgression(), settings().gamesForJackpot);  // opening alone keeps it
    EXPECT_EQ(jackpot->m_gainText->text(), "300");
    jackpot->WatchRewardedVideo();
    jackpot->WatchRewardedVideo();
    ASSERT_TRUE(FramesUntil([&] { return jackpot->hasPlayedJackpot(); }, 3.0));
    EXPECT_EQ(datas().jackpotProgression(), 0);
    EXPECT_EQ(pulls, 1);
    EXPECT_TRUE(scene().rewardedShown) << "a pulled lever is a paid video";
    EXPECT_EQ(datas().GetMissionProgression(5), 1);  // use_jackpot, through the round controller
    jackpot->OnJackpotRewardedEnd(AdsManagement::RewardedVideoEvent::Rewarded);  // a late second reward
    EXPECT_EQ(pulls, 1);

    ASSERT_TRUE(FramesUntil([&] { return jackpot->isWon(); }, jackpot->m_jackpotAnimDuration + 2.0));
    EXPECT_EQ(jackpot->m_gainText->text(), "9000");
    // The strip rests with label 48 across the middle of its window.
    const auto* strip = jackpot->m_multiplierTextContainer;
    const float rowTop = 48.f * jackpot->Labels()[48]->preferredHeight();
    const float windowMiddle = strip->anchoredPosition().y + 660.f * 0.5f;
    EXPECT_GT(windowMiddle, rowTop);
    EXPECT_LT(windowMiddle, rowTop + jackpot->Labels()[48]->preferredHeight());

    ASSERT_TRUE(FramesUntil([&] { return jackpot->m_collectButton->isInteractable(); }, 2.0));
    jackpot->OnCollectClick();
    jackpot->OnCollectClick();
    Seconds(0.5);
    EXPECT_FALSE(Shown(jackpot));
    EXPECT_EQ(pulls, 1);
}

TEST_F(JackpotTest, AfterTheWinTheCollectButtonWobblesAndTheRaysRestartForever) {
    EnableVideos();
    JackpotPopup* jackpot = Open(10);
    jackpot->WatchRewardedVideo();
    ASSERT_TRUE(FramesUntil([&] { return jackpot->isWon(); }, jackpot->m_jackpotAnimDuration + 3.0));
    engine::Transform* button = jackpot->m_collectButton->transform();
    engine::Transform* rays = jackpot->m_sunBurst->transform();
    const float raysAtWin = rays->localRotation();
    Seconds(100.5);  // well past the first few wobbles, and one turn of the rays
    float widest = 0.f;
    for (int i = 0; i < 150; ++i) {  // one wobble and its pause
        Frames(1);
        widest = std::max(widest, std::abs(button->localRotation()));
    }
    EXPECT_GT(widest, 1.f) << "the button still wobbles";
    // 1500 degrees every 100 s, back to the start each time: 3 s into the second turn, 45 degrees on.
    const float turned = rays->localRotation() - raysAtWin;
    EXPECT_NEAR(turned, 1500.f / 100.f * 3.f, 3.f);
    jackpot->OnCollectClick();
    EXPECT_EQ(button->localRotation(), 0.f);
}

TEST_F(JackpotTest, ClosingMidSpinKeepsThePullAndNoVideoLeavesOnlyTheCloseButton) {
    EnableVideos();
    // With 0 coins the gain stays 0 whatever the multiplier is.
    JackpotPopup* jackpot = Open(0);
    jackpot->WatchRewardedVideo();
    ASSERT_TRUE(FramesUntil([&] { return jackpot->isSpinning(); }, 3.0));
    jackpot->Close();
    // The pull counts as soon as the spin begins, so closing early does not give it back.
    EXPECT_TRUE(jackpot->hasPlayedJackpot());
    EXPECT_EQ(jackpot->jackpotMultiplier(), 30);
    Seconds(jackpot->m_jackpotAnimDuration + 1.0);
    EXPECT_FALSE(jackpot->isWon());  // the end step stopped with the popup
    EXPECT_EQ(jackpot->m_gainText->text(), "0");

    // Without videos the lever hides and nothing is pulled; the popup still closes.
    m_app->config().application.enableAds = false;
    jackpot = Open(50);
    jackpot->WatchRewardedVideo();
    Seconds(1.0);
    EXPECT_FALSE(jackpot->hasPlayedJackpot());
    // Still the one pull from the first half of the test.
    EXPECT_EQ(pulls, 1);
    ASSERT_TRUE(Shown(jackpot->closeButton()));
    jackpot->Close();
    EXPECT_FALSE(Shown(jackpot));
}

// Closed while its video plays: the lever is not pulled (the end-of-round panel has already been
// told); a video watched to its end is still reported, once, but as it paid nothing it does not
// hold the rating prompt back as a paid video would.
TEST_F(JackpotTest, AVideoWatchedAfterThePopupClosedIsReportedOnceAndPullsNothing) {
    engine::AnalyticsSdk::Initialize();
    datas().SetJackpotProgression(settings().gamesForJackpot);
    EnableVideos();
    HoldVideos();
    JackpotPopup* jackpot = Open(300);
    jackpot->WatchRewardedVideo();
    ASSERT_TRUE(FramesUntil([&] { return finishVideo != nullptr; }, 2.0));
    jackpot->Close();
    ASSERT_FALSE(scene().rewardedShown);
    FinishVideo(true);
    Frames(1);
    EXPECT_FALSE(scene().rewardedShown);
    EXPECT_EQ(SdkEvents("ads:rewarded:jackpot:"),
              (std::vector<std::string>{"ads:rewarded:jackpot:start", "ads:rewarded:jackpot:end"}));
    EXPECT_FALSE(jackpot->hasPlayedJackpot());
    EXPECT_EQ(pulls, 0);
    EXPECT_EQ(datas().jackpotProgression(), settings().gamesForJackpot);
    jackpot->OnJackpotRewardedEnd(AdsManagement::RewardedVideoEvent::Rewarded);  // once more, late
    EXPECT_EQ(SdkEvents("ads:rewarded:jackpot:end").size(), 1u);
    engine::AnalyticsSdk::Shutdown();
}

TEST_F(JackpotTest, AnEmptyMultiplierTableDrawsTimesOne) {
    // Without this the first jackpot's fixed 30 would be used and the table would not be read.
    datas().SetIsFirstJackpot(false);
    settings().jackpotMultipliers.clear();
    JackpotPopup* jackpot = Open(40);
    // With nothing to draw from, the multiplier falls back to 1 and leaves the amount as it is.
    EXPECT_EQ(jackpot->jackpotMultiplier(), 1);
    EXPECT_EQ(Label(jackpot, 48), "x1");
}

}  // namespace
}  // namespace rewardtest
