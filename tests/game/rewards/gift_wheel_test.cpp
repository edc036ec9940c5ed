// The gift wheel over the real main scene: the cards' angles and the pointer's boundary rule,
// the countdown on trusted time and its halving, the free spin and the respin, grants by kind,
// and presses that come twice, mid-spin or after the popup closed.
#include <functional>
#include <string>
#include <vector>

#include "GameConfig.h"
#include "GameDatas.h"
#include "RewardFixture.h"
#include "Scene/MainScene/UI/Popup/GiftWheel/GiftWheelCard.h"
#include "Scene/MainScene/UI/Popup/GiftWheel/GiftWheelPopup.h"
#include "Scene/MainScene/UI/Popup/Jackpot/JackpotPopup.h"
#include "Types/MissionType.h"
#include "UI/PushButton.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace rewardtest {
namespace {

using Game::Scene::MainScene::UI::GiftWheelPopup;
using Game::Types::GiftType;

// Plays the gift wheel popup in the real scene through opening, spinning, granting, collecting,
// the respin after a video and the cooldown. Set-up gives all eight places the same gift, so what
// a spin grants does not depend on where it stops, and starts trusted time at this constant,
// because the countdown is measured from the stored time of the last free gift. Tests call the
// button handlers, step the clock past the animation and compare stored data, labels and buttons.
// A counter of mission reports shows how many spins really began.
constexpr uint32_t kNoon = 1'767'268'800;  // 2026-01-01 12:00:00 UTC

class GiftWheelTest : public RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        // The event is static, so it is emptied before BuildWorld adds the round controller's own
        // handler; clearing later would cut the reports off from the store.
        GiftWheelPopup::onMissionUpdate.Clear();
        settings().wheelGifts.assign(8, {GiftType::Gold, 100});
        BuildWorld();
        // Trusted time reads this value now and keeps running, so the tests take utcTime() again
        // instead of reusing the constant.
        TrustTime(kNoon);
        GiftWheelPopup::onMissionUpdate.Add([this](int mission, int, bool) {
            // The event carries reports for a mission number, and reports for other numbers are
            // not counted.
            if (mission == 17) ++spinReports;
        });
    }
    // Opens the wheel through the scene and runs two frames before anything is read. Gifts and the
    // last gift time set before this call are the ones the opening uses.
    GiftWheelPopup* Open() {
        scene().OpenGiftWheelPopup();
        Frames(2);
        return Popup<GiftWheelPopup>();
    }
    static std::string Time(GiftWheelPopup* w) { return w->m_timeRemainingText->text(); }
    int spinReports = 0;
};

TEST_F(GiftWheelTest, CardsSitEvery45DegreesFrom22AndAHalfAndTheLaterCardWinsABoundary) {
    GiftWheelPopup* wheel = Open();
    ASSERT_EQ(wheel->wheelGifts().size(), 8u);
    // Cards sit at 22.5, 67.5 and so on up to 337.5, so an unturned wheel has the line between
    // cards 7 and 0 under the pointer.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(wheel->wheelGifts()[i]->transform()->localRotation(), 22.5f + 45.f * static_cast<float>(i));

    struct Case {
        float wheel;  // the wheel's rotation
        int won;
    };
    // A card wins within 22.5 degrees of the pointer at 0. At -45 cards 0 and 1 stand at -22.5 and
    // 22.5, and the later one wins. At 2002.5 card 3 stands at 2160, six full turns, which counts
    // as 0.
    for (const Case c : {Case{0.f, 7}, Case{-22.5f, 0}, Case{10.f, 7}, Case{-30.f, 0}, Case{-67.5f, 1},
                         Case{-112.5f, 2}, Case{2002.5f, 3}, Case{-45.f, 1}, Case{-1822.5f, 0}}) {
        SCOPED_TRACE(c.wheel);
        std::vector<float> angles;
        // The angles are passed without wrapping, so negative values and several full turns are
        // left for CardAtPointer to handle.
        for (int i = 0; i < 8; ++i) angles.push_back(c.wheel + 22.5f + 45.f * static_cast<float>(i));
        EXPECT_EQ(GiftWheelPopup::CardAtPointer(angles), c.won);
    }
}

TEST_F(GiftWheelTest, CountdownFromAFreshGiftAndTheHalvingVideo) {
    // A gift taken at this moment leaves the whole cooldown of 14400 s, which is four hours; the
    // halved offer is two.
    datas().SetLastFreeGiftTime(Game::ApplicationManager::utcTime());
    GiftWheelPopup* wheel = Open();
    EXPECT_EQ(Time(wheel), "04:00:00");
    EXPECT_NE(wheel->m_timeRemaining2Text->text().find("(New time = 02:00:00)"), std::string::npos);
    EXPECT_TRUE(Shown(wheel->m_divideTimeButton));
    EXPECT_FALSE(Shown(wheel->m_spinButton));
    wheel->Close();

    // 7201 s left: halved to 01:00:00 on the label, and to 3601 s by the video.
    datas().SetLastFreeGiftTime(Game::ApplicationManager::utcTime() - (14400 - 7201));
    EnableVideos();
    datas().SetLastFreeGiftTime(Game::ApplicationManager::utcTime() - (14400 - 7201));
    wheel = Open();
    EXPECT_EQ(Time(wheel), "02:00:01");
    // Half of 7201 is cut to 3600 whole seconds, hence 01:00:00 on the label. Taking 3600 away
    // leaves 3601.
    EXPECT_NE(wheel->m_timeRemaining2Text->text().find("(New time = 01:00:00)"), std::string::npos);
    const int32_t before = GiftWheelPopup::RemainingSeconds();
    wheel->DivideTime();
    wheel->DivideTime();  // a second press while the video is out
    // Three seconds of waiting cannot lower the countdown by more than 10 s, so only the video's
    // halving can end this wait in time.
    ASSERT_TRUE(FramesUntil([&] { return GiftWheelPopup::RemainingSeconds() < before - 10; }, 3.0));
    EXPECT_NEAR(GiftWheelPopup::RemainingSeconds(), 3601, 1);
    // Waits over a second for the label to refresh, then compares hours and minutes only, since
    // the seconds keep moving.
    Seconds(1.1);
    EXPECT_EQ(Time(wheel).substr(0, 5), "01:00");
}

TEST_F(GiftWheelTest, AClockThatWentBackNeverShowsMoreThanTheCooldown) {
    // A last gift 5000 s in the future would give 14400 + 5000 = 19400 s, so the result is held at
    // the full cooldown.
    datas().SetLastFreeGiftTime(Game::ApplicationManager::utcTime() + 5000);
    GiftWheelPopup* wheel = Open();
    EXPECT_EQ(GiftWheelPopup::RemainingSeconds(), 14400);
    EXPECT_EQ(Time(wheel), "04:00:00");
    EXPECT_FALSE(wheel->freeGiftActivated());
    wheel->Spin();  // not ready: nothing turns
    EXPECT_FALSE(wheel->isSpinning());
    EXPECT_EQ(spinReports, 0);
}

TEST_F(GiftWheelTest, OneFreeSpinGrantsOnceThenARespinGrantsASecondGiftWithoutMovingTheCooldown) {
    const uint64_t coins = datas().coins();
    GiftWheelPopup* wheel = Open();
    ASSERT_TRUE(wheel->freeGiftActivated());
    EXPECT_TRUE(Shown(wheel->m_spinButton));
    wheel->Spin();
    wheel->Spin();  // twice in one frame
    // The report is made when the spin starts, so it can be counted before the wheel stops.
    EXPECT_EQ(spinReports, 1);
    Seconds(3.2);
    EXPECT_FALSE(wheel->isSpinning());
    EXPECT_EQ(datas().coins(), coins + 100);
    const uint32_t started = datas().lastFreeGiftTime();
    EXPECT_NE(started, 0u);
    // The bound leaves room for the seconds since the cooldown began, while still showing that it
    // started from the full length.
    EXPECT_GT(GiftWheelPopup::RemainingSeconds(), 14000);
    wheel->Spin();  // the free spin is used
    EXPECT_FALSE(wheel->isSpinning());

    EnableVideos();
    // The button takes presses only once the result has been shown and a video is ready, so the
    // test waits for it instead of pressing at once.
    ASSERT_TRUE(FramesUntil([&] { return wheel->m_collectX2Button->isInteractable(); }, 3.0));
    wheel->CollectX2();
    wheel->CollectX2();
    ASSERT_TRUE(FramesUntil([&] { return wheel->isSpinning(); }, 3.0));
    Seconds(3.2);
    EXPECT_EQ(spinReports, 2);
    EXPECT_EQ(datas().coins(), coins + 200);
    // The respin is paid for with a video, so it must leave the stored time of the free gift
    // alone.
    EXPECT_EQ(datas().lastFreeGiftTime(), started);

    ASSERT_TRUE(FramesUntil([&] { return wheel->m_collectButton->isInteractable(); }, 3.0));
    // The gift was granted when the wheel stopped. Collecting only closes the popup, so neither
    // press may add coins.
    wheel->Collect();
    wheel->Collect();
    Seconds(1.0);
    EXPECT_FALSE(Shown(wheel));
    EXPECT_EQ(datas().coins(), coins + 200);
}

// The wheel's and the slot's mission reports reach the store through the round controller, which
// lets go of both when the scene goes.
TEST_F(GiftWheelTest, ASpinMovesItsMissionAndTheSceneLetsGoOfTheReportsWhenItGoes) {
    const int mission = static_cast<int>(Game::Types::MissionType::spin_gift_wheel);
    const int before = datas().GetMissionProgression(mission);
    GiftWheelPopup* wheel = Open();
    wheel->Spin();
    Seconds(3.2);
    EXPECT_EQ(datas().GetMissionProgression(mission), before + 1);

    using Game::Scene::MainScene::UI::JackpotPopup;
    // The wheel's event also holds the fixture's counting handler, so the counts are compared by
    // difference and not with zero.
    const size_t wheelHandlers = GiftWheelPopup::onMissionUpdate.Count();
    const size_t jackpotHandlers = JackpotPopup::onMissionUpdate.Count();
    // The reset takes the scene down. Its handlers have to leave the static events with it, or a
    // later report would call into a controller that is gone.
    engine::Runtime::Instance().Reset();
    EXPECT_EQ(GiftWheelPopup::onMissionUpdate.Count(), wheelHandlers - 1);
    EXPECT_EQ(JackpotPopup::onMissionUpdate.Count(), jackpotHandlers - 1);
}

TEST_F(GiftWheelTest, GiftsByKind) {
    struct Case {
        GiftType type;
        int amount;
    };
    for (const Case c : {Case{GiftType::Diamond, 5}, Case{GiftType::RedBall, 2}, Case{GiftType::BlueBall, 3},
                         Case{GiftType::Character, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        settings().wheelGifts.assign(8, {c.type, c.amount});
        // A stored time of 0 means no free gift has been taken, so each pass can spin without
        // waiting out the last one's cooldown.
        datas().SetLastFreeGiftTime(0);
        // The passes share one store and their grants add up, so the balances are read again each
        // time.
        const int diamonds = datas().diamonds();
        const uint64_t coins = datas().coins();
        GiftWheelPopup* wheel = Open();
        wheel->Spin();
        Seconds(3.2);
        switch (c.type) {
            case GiftType::Diamond: EXPECT_EQ(datas().diamonds(), diamonds + 5); break;
            case GiftType::RedBall:
                // A ball gift adds launches and also selects that ball, so the player has it in
                // hand at once.
                EXPECT_EQ(datas().GetBallCount(2), 2);
                EXPECT_EQ(datas().selectedBallId(), 2);
                break;
            case GiftType::BlueBall:  // blue is ball 4
                EXPECT_EQ(datas().GetBallCount(4), 3);
                EXPECT_EQ(datas().selectedBallId(), 4);
                break;
            default:
                EXPECT_EQ(datas().diamonds(), diamonds);
                EXPECT_EQ(datas().coins(), coins);
        }
        // Every kind, nothing granted included, starts the cooldown again.
        EXPECT_GT(GiftWheelPopup::RemainingSeconds(), 14000);
        wheel->Close();
    }
}

TEST_F(GiftWheelTest, ClosingMidSpinGrantsOnceAndTheNextOpeningShowsTheCountdown) {
    const uint64_t coins = datas().coins();
    GiftWheelPopup* wheel = Open();
    wheel->Spin();
    Seconds(1.0);
    ui().Back();  // the back action closes it mid-spin
    EXPECT_FALSE(Shown(wheel));
    // Closing settles the spin at once, so the coins are there before any more time passes.
    EXPECT_EQ(datas().coins(), coins + 100);
    // Runs past the moment the spin would have ended, to show that no leftover animation grants
    // the gift again.
    Seconds(3.0);
    EXPECT_EQ(datas().coins(), coins + 100);

    // The next opening must show the cooldown view, with nothing left over from the interrupted
    // spin.
    wheel = Open();
    EXPECT_FALSE(wheel->freeGiftActivated());
    EXPECT_TRUE(wheel->m_wheelHide->activeInHierarchy());
    EXPECT_FALSE(Shown(wheel->m_collectButton));
    EXPECT_FALSE(Shown(wheel->m_endWheelGift));
}

TEST_F(GiftWheelTest, AnAbandonedRespinVideoGivesTheGiftBackEvenBeforeItsHidingEnds) {
    EnableVideos();
    // Answers false inside the call itself, so the video is abandoned while the buttons are still
    // being hidden.
    AdsManagement::SimulatedMediationSdk::Instance()->presenter = [](const std::string&,
                                                                       std::function<void(bool)> done) { done(false); };
    const uint64_t coins = datas().coins();
    GiftWheelPopup* wheel = Open();
    wheel->Spin();
    ASSERT_TRUE(FramesUntil([&] { return wheel->m_collectButton->isInteractable(); }, 5.0));
    wheel->CollectX2();
    // Gives both the hiding and the showing time to end. If the hiding finished last, the collect
    // button would be gone and the player left without a way on.
    Seconds(1.5);
    EXPECT_TRUE(Shown(wheel->m_collectButton));
    EXPECT_TRUE(wheel->m_collectButton->isInteractable());
    EXPECT_EQ(spinReports, 1);
    EXPECT_EQ(datas().coins(), coins + 100);
}

TEST_F(GiftWheelTest, TheRespinHidesTheBackdropAsCollectDoesAndAnAbandonedVideoBringsItBack) {
    EnableVideos();
    std::function<void(bool)> finish;
    // Keeps the video's answer back, so the screen can be looked at while the video is still out.
    AdsManagement::SimulatedMediationSdk::Instance()->presenter =
        [&](const std::string&, std::function<void(bool)> done) { finish = std::move(done); };
    GiftWheelPopup* wheel = Open();
    Seconds(1.0);
    // The dimmed opacity is measured after the opening fade, so the later check compares with the
    // real value and not a fixed number.
    const float dimmed = wheel->m_background->color().a;
    ASSERT_GT(dimmed, 0.f);
    wheel->Spin();
    ASSERT_TRUE(FramesUntil([&] { return wheel->m_collectButton->isInteractable(); }, 5.0));
    wheel->CollectX2();
    Seconds(0.7);
    EXPECT_NEAR(wheel->m_background->color().a, 0.f, 1e-3f) << "the video plays over a clear screen";
    // Calling an empty std::function throws, so the test first makes sure that the video was
    // really asked for.
    ASSERT_TRUE(finish);
    finish(false);
    Seconds(0.7);
    EXPECT_NEAR(wheel->m_background->color().a, dimmed, 1e-3f);
    EXPECT_TRUE(wheel->m_collectButton->isInteractable());
}

}  // namespace
}  // namespace rewardtest
