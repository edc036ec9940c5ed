// The main scene's sequence after a round, with the home panel and rewarded videos in place: the
// rating prompt and the golden-ball mission reward.
#include "Scene/MainScene/UI/Popup/RatingPopup.h"
#include "game/round_ui/RoundUIFixture.h"

namespace roundtest {
namespace {

using Game::Types::GiftType;

class PostRoundTest : public RoundUITest {
protected:
    bool RatingShown() {
        auto* popup = scene()->m_UIManager->GetPopup<Game::Scene::MainScene::UI::RatingPopup>();
        return popup && popup->gameObject()->activeInHierarchy();
    }
};

TEST_F(PostRoundTest, NoRatingPromptAfterARoundThatPaidAVideo) {
    EnableVideos();
    engine::RatingPrompt::Settings settings;
    settings.minimumEvents = 0;
    settings.cooldownHours = 0.f;
    settings.delayAfterLaunchHours = 0.f;
    m_app->ratingPrompt().Configure(settings);
    m_app->ratingPrompt().Initialize(0.0);
    Seconds(61.0);  // the prompt waits for a minute of play
    ASSERT_TRUE(Game::ApplicationManager::canWatchRewardedVideo());
    for (const bool rewarded : {true, false}) {
        SCOPED_TRACE(rewarded ? "a video paid out" : "no video");
        scene()->rewardedShown = rewarded;
        scene()->ResetGame();
        Seconds(0.7);
        EXPECT_EQ(RatingShown(), !rewarded);
    }
}

TEST_F(PostRoundTest, AMissionPayingGoldenBallsAddsOneMore) {
    scene()->AddMissionCurrency(3, GiftType::GoldenBall);
    EXPECT_EQ(datas().GetBallCount(1), 4);
    EXPECT_EQ(datas().selectedBallId(), 1);
}

}  // namespace
}  // namespace roundtest
