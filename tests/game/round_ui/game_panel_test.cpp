// The in-round panel: the retry offer and its answers in any order, the putting tutorial, the
// hole celebrations, and the built-in player's answer to the offer.
#include <fstream>
#include <nlohmann/json.hpp>

#include "Automation/AutoPlayer.h"
#include "Game/Entities/TutoThumbMovement.h"
#include "RoundUIFixture.h"
#include "Scene/MainScene/UI/Panels/GamePanel.h"
#include "UI/UIParticleBurst.h"
#include "engine/platform/AnalyticsBackends.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace roundtest {
namespace {

using Game::Scene::MainScene::UI::GamePanel;
using HS = GameManager::HoleScores;

class GamePanelTest : public RoundUITest {
protected:
    void SetUp() override {
        RoundUITest::SetUp();
        GameManager::onRoundReport.Add([this](const GameManager::RoundReport&) { ++reports; });
    }
    GamePanel* panel() const { return Panel<GamePanel>(); }
    int reports = 0;
};

TEST_F(GamePanelTest, RetryOfferWithAndWithoutAVideo) {
    for (const bool video : {true, false}) {
        SCOPED_TRACE(video ? "with a video" : "without a video");
        if (video) EnableVideos();
        MissAPutt();
        GamePanel* p = panel();
        ASSERT_TRUE(Shown(p));
        Frames(1);
        if (video) {
            EXPECT_TRUE(Pressable(p->m_oneMoreChanceButton)) << "one more chance at once";
            Seconds(2.8);
            EXPECT_FALSE(Pressable(p->m_giveUpButton)) << "give-up waits m_giveUpTime";
            Seconds(0.4);
            EXPECT_TRUE(Pressable(p->m_giveUpButton));
            EXPECT_TRUE(Pressable(p->m_oneMoreChanceButton));
        } else {
            EXPECT_TRUE(Pressable(p->m_giveUpButton)) << "only give-up, at once";
            EXPECT_FALSE(Pressable(p->m_oneMoreChanceButton));
        }
        Click(p->m_giveUpButton);
        EXPECT_EQ(reports, 1);
        ASSERT_TRUE(FramesUntil([&] { return gm->gameState() == GameManager::GameState::None; }, 3.0));
        Seconds(0.7);
        if (!video) break;
        // The next round starts without videos.
        AdsManagement::AdsManager::Reset();
        reports = 0;
    }
}

TEST_F(GamePanelTest, PressesInAnyOrderGiveOneChanceAndEndTheRoundOnce) {
    engine::AnalyticsSdk::Initialize();
    EnableVideos();
    MissAPutt();
    GamePanel* p = panel();
    Seconds(3.3);
    ASSERT_TRUE(Pressable(p->m_giveUpButton));

    // Retry twice and give up in the same frame: one video, no end while it is starting.
    Click(p->m_oneMoreChanceButton);
    Click(p->m_oneMoreChanceButton);
    Click(p->m_giveUpButton);
    Seconds(0.6);  // the simulated video shows after half a second
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(p->isVideoPending());
    Click(p->m_giveUpButton);
    EXPECT_EQ(reports, 0);

    // Watched: the ball goes back for another putt, once.
    Answer(true);
    EXPECT_TRUE(p->rewardedVideoRewarded());
    EXPECT_TRUE(scene()->rewardedShown);
    EXPECT_TRUE(ball->isRetrying);
    Click(p->m_oneMoreChanceButton);
    Seconds(0.6);
    EXPECT_EQ(shows, 1) << "no new offer before another miss";
    EXPECT_FALSE(Shown(p->m_giveUpButton)) << "the faded buttons leave the screen";

    // Another miss; giving up twice ends the round once.
    gm->PlaygroundLanding(AnyGreen());
    Seconds(3.3);
    Click(p->m_giveUpButton);
    Click(p->m_giveUpButton);
    Click(p->m_oneMoreChanceButton);
    EXPECT_EQ(reports, 1);
    Seconds(0.6);
    EXPECT_EQ(shows, 1);

    // The placement's funnel: one start when the video was asked for, one end when watched.
    std::vector<std::string> funnel;
    std::ifstream sdk(m_dir / "analytics_sdk.jsonl");
    for (std::string line; std::getline(sdk, line);) {
        const auto record = nlohmann::json::parse(line, nullptr, false);
        const std::string name = record.is_object() ? record.value("event", "") : "";
        if (name.rfind("ads:rewarded:basket_retry:", 0) == 0) funnel.push_back(name);
    }
    EXPECT_EQ(funnel, (std::vector<std::string>{"ads:rewarded:basket_retry:start", "ads:rewarded:basket_retry:end"}));
    engine::AnalyticsSdk::Shutdown();
}

TEST_F(GamePanelTest, AFailedOrLateVideoChangesNothingForTheRound) {
    EnableVideos();
    MissAPutt();
    GamePanel* p = panel();
    Frames(1);

    // Closed without the reward: give-up at once while the next video loads, the retry again
    // as soon as it is ready.
    Click(p->m_oneMoreChanceButton);
    Seconds(0.6);
    Answer(false);
    EXPECT_FALSE(ball->isRetrying);
    EXPECT_FALSE(p->isVideoPending());
    Frames(1);
    EXPECT_TRUE(Pressable(p->m_giveUpButton));
    EXPECT_TRUE(FramesUntil([&] { return Pressable(p->m_oneMoreChanceButton); }, 1.0));

    // The round ends while the next video plays: its reward comes too late.
    Click(p->m_oneMoreChanceButton);
    Seconds(0.6);
    ASSERT_EQ(shows, 2);
    scene()->StopGame();
    ASSERT_TRUE(FramesUntil([&] { return !Shown(p); }, 3.0));
    Answer(true);
    EXPECT_FALSE(p->rewardedVideoRewarded());
    EXPECT_FALSE(scene()->rewardedShown);
    EXPECT_FALSE(ball->isRetrying);
    EXPECT_EQ(reports, 1);
}

TEST_F(GamePanelTest, TutorialThumbDrivesThePreviewUntilTheScreenIsTouched) {
    PlaygroundMesh* green = AnyGreen();
    ASSERT_NE(green, nullptr);
    Drive(20.f);
    gm->PlaygroundLanding(green);
    ball->body->SetSimulated(false);
    GamePanel* p = panel();
    ASSERT_TRUE(p->isTutorialRunning());
    Seconds(0.9);
    EXPECT_FALSE(Shown(p->m_greenTutoThumb)) << "the thumb waits a second";
    Seconds(0.7);
    ASSERT_TRUE(Shown(p->m_greenTutoThumb));
    EXPECT_NEAR(p->m_greenTutoThumb->color().a, 1.f, 1e-3f);

    // Pressing, the drawn pull shows the putt preview; lifted, it hides it.
    const auto& dots = gm->predictionDots();
    ASSERT_FALSE(dots.empty());
    bool shown = false, hidden = false, pulled = false;
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        const bool visible = dots[0]->color.a > 0.5f;
        (visible ? shown : hidden) = true;
        pulled = pulled || (visible && gm->playgroundShotAxis().Magnitude() > 0.f);
    }
    EXPECT_TRUE(shown && hidden && pulled);

    gm->m_shotArea->onPress.Invoke();
    EXPECT_FALSE(p->isTutorialRunning());
    Seconds(0.1);
    EXPECT_NEAR(p->m_greenTutoThumb->color().a, 0.f, 1e-3f) << "gone within 0.1 s";
    EXPECT_FALSE(gm->m_shotArea->onPress.HasHandlers() && p->isTutorialRunning());
}

// The putt preview shows the whole arc, not only its rise: at a green's usual zoom, a pull of half
// the longest at any angle up to straight up has its last dot back below the putt's start.
TEST_F(GamePanelTest, ThePuttPreviewShowsTheWholeArc) {
    PlaygroundMesh* green = AnyGreen();
    ASSERT_NE(green, nullptr);
    Drive(20.f);
    gm->PlaygroundLanding(green);
    ball->body->SetSimulated(false);
    gm->m_camera->targetOrthographicSize = 15.f;
    const auto& dots = gm->predictionDots();
    ASSERT_FALSE(dots.empty());
    for (float degrees : {20.f, 45.f, 70.f, 90.f}) {
        SCOPED_TRACE(degrees);
        const float a = degrees * 3.1415927f / 180.f;
        gm->PreparePlaygroundShot({0.15f * std::cos(a), 0.15f * std::sin(a)}, true);
        float top = 0.f;
        for (const auto* dot : dots) top = std::max(top, dot->transform()->localPosition().y);
        EXPECT_GT(top, 0.f);
        EXPECT_LT(dots.back()->transform()->localPosition().y, 0.f) << "the arc is cut off at " << top;
    }
}

TEST_F(GamePanelTest, CelebrationsByScore) {
    struct Case {
        HS score;
        bool fireworks;
        float sunBurstScale;
    };
    for (const Case c : {Case{HS::Birdie, false, 0.f}, Case{HS::Eagle, false, 3.f}, Case{HS::Albatros, true, 3.f},
                         Case{HS::FlyingHigh, false, 0.f}}) {
        SCOPED_TRACE(GameManager::HoleScoreName(c.score));
        // A fresh showing resets the badges and the sun-burst.
        ui()->OpenPanel<GamePanel>();
        GamePanel* p = panel();
        Frames(1);
        p->OnHoleLanding(c.score);
        Seconds(0.5);
        EXPECT_EQ(p->m_fireworksParticles->aliveCount() > 0, c.fireworks);
        Seconds(1.5);
        EXPECT_NEAR(p->m_sunBurstImage->transform()->localScale().x, c.sunBurstScale, 0.05f);
        if (c.score == HS::Albatros) {
            EXPECT_GT(p->m_sunBurstImage->transform()->localRotation(), 1.f);
        }
        engine::Image* badge = c.score == HS::Eagle ? p->m_eagleImage : c.score == HS::Albatros ? p->m_albatrosImage : p->m_birdieImage;
        EXPECT_NEAR(badge->color().a, 1.f, 1e-3f);
        EXPECT_NEAR(badge->transform()->localScale().x, 1.5f, 0.01f);
        ui()->ReOpenPreviousPanel();
        Frames(1);
    }
}

TEST_F(GamePanelTest, BackActionDoesNothingDuringARound) {
    MissAPutt();
    GamePanel* p = panel();
    ui()->Back();
    Frames(2);
    EXPECT_TRUE(Shown(p));
    EXPECT_EQ(ui()->currentPanel, p);
    EXPECT_EQ(reports, 0);
}

}  // namespace
}  // namespace roundtest

namespace roundtest {
namespace {

// The built-in player takes one more chance when a video is offered, else gives up.
TEST_F(GamePanelTest, BuiltInPlayerRetriesWithAVideoElseGivesUp) {
    EnableVideos();
    datas().SetLastFreeGiftTime(1);  // no free gift ready: the player would open the gift wheel first
    for (const bool skipVideos : {false, true}) {
        SCOPED_TRACE(skipVideos ? "skipping videos" : "watching videos");
        Game::Automation::AutoPlayer* player = Game::Automation::AutoPlayer::Install(1000, 1);
        player->options.skipVideos = skipVideos;
        MissAPutt();
        if (!skipVideos) {
            ASSERT_TRUE(FramesUntil([&] { return shows == 1; }, 2.0)) << "one more chance was not taken";
            EXPECT_EQ(reports, 0);
            Answer(true);
            EXPECT_TRUE(ball->isRetrying);
        } else {
            ASSERT_TRUE(FramesUntil([&] { return reports == 1; }, 5.0)) << "the player never gave up";
            EXPECT_EQ(shows, 1);
        }
        engine::Object::Destroy(player->gameObject());
        scene()->StopGame();
        ASSERT_TRUE(FramesUntil([&] { return gm->gameState() == GameManager::GameState::None; }, 3.0));
        Seconds(1.0);
        reports = 0;
    }
}

}  // namespace
}  // namespace roundtest
