// Buttons, currency counters, the loading and black screens.
#include <cstdint>
#include <limits>

#include "UI/BlackScreen.h"
#include "UI/LoadingScreen.h"
#include "UI/PushButton.h"
#include "UI/UICurrencyUpdater.h"
#include "UIFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

using Game::UI::PushButton;
using Game::UI::UICurrencyUpdater;

class PushButtonTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // The scope lasts to the end of SetUp, so the button has its images, text and loop flags
        // before the scope closes, although the component is added ahead of most of them.
        engine::ConstructionScope scope;
        canvas = engine::Canvas::Create("Canvas");
        engine::RectTransform* rect = engine::RectTransform::Create("Button", canvas->rectTransform());
        rect->SetSizeDelta({400.f, 160.f});
        background = rect->gameObject()->AddComponent<engine::Image>();
        button = rect->gameObject()->AddComponent<PushButton>();
        engine::RectTransform* shine = engine::RectTransform::Create("Shine", rect);
        shine->SetSizeDelta({50.f, 160.f});
        button->m_shineImage = shine->gameObject()->AddComponent<engine::Image>();
        engine::RectTransform* overlay = engine::RectTransform::Create("Disabled", rect);
        button->m_disableImage = overlay->gameObject()->AddComponent<engine::Image>();
        engine::RectTransform* label = engine::RectTransform::Create("Label", rect);
        button->m_text = label->gameObject()->AddComponent<engine::Text>();
        button->m_isShining = true;
        button->m_isBouncing = true;
    }
    engine::Image* background = nullptr;
    PushButton* button = nullptr;
};

TEST_F(PushButtonTest, SettingTheSameInteractableValueChangesNothing) {
    int changes = 0;
    button->onInteractableChange.Add([&](bool) { ++changes; });
    Frames(3);
    // Remembers where the shine is after three frames, to compare with its place one frame after
    // the call that should change nothing.
    const engine::Vector3 glint = button->m_shineImage->transform()->localPosition();
    ASSERT_TRUE(button->shineSequence().IsPlaying());
    // The button is interactable from the start, so this is no change and must neither raise the
    // event nor touch the loops.
    button->SetIsInteractable(true);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(button->shineSequence().IsPlaying());
    EXPECT_TRUE(button->bounceSequence().IsPlaying());
    Frames(1);
    EXPECT_NE(button->m_shineImage->transform()->localPosition().x, glint.x);  // not restarted: still sweeping
    EXPECT_FALSE(button->m_disableImage->gameObject()->activeSelf());
}

TEST_F(PushButtonTest, DisablingPausesTheLoopsAndShowsTheOverlay) {
    int changes = 0;
    // Switching off adds 1 and switching on adds 10, so 1 and later 11 prove one event for each,
    // in that order.
    button->onInteractableChange.Add([&](bool value) { changes += value ? 10 : 1; });
    // 40 frames are about 0.67 s, so the bounce is under way when the button is disabled. The
    // scale of exactly 1 below therefore means the size was put back, not left wherever the loop
    // stopped.
    Frames(40);  // past the bounce delay
    button->SetIsInteractable(false);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(button->shineSequence().IsPlaying());
    EXPECT_FALSE(button->bounceSequence().IsPlaying());
    EXPECT_EQ(button->transform()->localScale().x, 1.f);
    EXPECT_TRUE(button->m_disableImage->gameObject()->activeSelf());

    button->SetIsInteractable(true);
    EXPECT_EQ(changes, 11);
    EXPECT_TRUE(button->shineSequence().IsPlaying());
    EXPECT_FALSE(button->m_disableImage->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(button->bounceSequence().Elapsed(), 0.f);  // from the start, its delay again
}

TEST_F(PushButtonTest, HideStopsPressesAtOnceAndFadesEverything) {
    Frames(2);
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    button->Hide(0.3f);
    EXPECT_FALSE(background->raycastTarget);
    EXPECT_FALSE(button->isInteractable());
    // No frame has passed since Hide, so the press must be refused from the call itself and not
    // from the end of the fade.
    button->Press();
    EXPECT_EQ(clicks, 0);
    // 20 frames are about 0.33 s, just past the 0.3 s fade.
    Frames(20);
    EXPECT_FLOAT_EQ(background->color().a, 0.f);
    EXPECT_FLOAT_EQ(button->m_text->color().a, 0.f);
    EXPECT_FLOAT_EQ(button->m_disableImage->color().a, 0.f);
    // The overlay has to stop catching the pointer as well, or an invisible button would still
    // block what lies behind it. Show turns this on again.
    EXPECT_FALSE(button->m_disableImage->raycastTarget);

    button->Show(0.3f);
    EXPECT_TRUE(background->raycastTarget);
    Frames(20);
    EXPECT_FLOAT_EQ(background->color().a, 1.f);
    EXPECT_TRUE(button->m_disableImage->raycastTarget);
    button->Press();
    EXPECT_EQ(clicks, 1);
}

// The fixture adds no CanvasGroup, so Fade has nothing to work on: it must leave the image's own
// alpha at 1 and must not create a group.
TEST_F(PushButtonTest, FadeNeedsACanvasGroup) {
    Frames(1);
    button->Fade(0.5f, 0.f);
    Frames(1);
    EXPECT_FLOAT_EQ(background->color().a, 1.f);
    EXPECT_EQ(button->canvasGroup(), nullptr);
}

class CounterTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        engine::ConstructionScope scope;
        canvas = engine::Canvas::Create("Canvas");
        engine::RectTransform* rect = engine::RectTransform::Create("Coins", canvas->rectTransform());
        text = rect->gameObject()->AddComponent<engine::Text>();
        counter = rect->gameObject()->AddComponent<UICurrencyUpdater>();
        // Counts every raising of the end event; the tests use it to tell a finished count from
        // one that was interrupted or never needed.
        counter->onAnimationEndEvent.Add([this] { ++ends; });
    }
    // Reads the amount the counter has reached and hides the base fixture's Shown, which asks
    // whether an object is active.
    uint64_t Shown() const { return counter->currentDisplayed; }
    engine::Text* text = nullptr;
    UICurrencyUpdater* counter = nullptr;
    int ends = 0;
};

TEST_F(CounterTest, CountsFrom100To1100OverThreeSeconds) {
    Frames(1);
    counter->UpdateValue(100, 1100);
    counter->TriggerUpdate(3.f);
    EXPECT_EQ(Shown(), 100u);
    EXPECT_EQ(text->text(), "0");  // the text moves from the end of the frame on
    // An even count from 100 to 1100 over 3 s adds about 33 in each 0.1 s frame, so one frame
    // lands between 100 and 200.
    Frames(1, 0.1);
    EXPECT_GT(Shown(), 100u);
    EXPECT_LT(Shown(), 200u);
    uint64_t last = Shown();
    // The amount may stand still but must not drop. With the frame before, these 27 make 2.8 s,
    // short of the end; the three frames after the loop bring it to 3.1 s and finish it.
    for (int i = 0; i < 27; ++i) {
        Frames(1, 0.1);
        EXPECT_GE(Shown(), last);
        last = Shown();
    }
    EXPECT_LT(Shown(), 1100u);
    EXPECT_EQ(ends, 0);
    Frames(3, 0.1);
    EXPECT_EQ(text->text(), "1.10K");
    EXPECT_EQ(counter->currentDisplayedValue, 1100u);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(counter->isCounting());
}

TEST_F(CounterTest, ARestartContinuesFromTheShownValueOverAFullDuration) {
    Frames(1);
    counter->UpdateValue(0, 1000);
    counter->TriggerUpdate(1.f);
    Frames(5, 0.1);
    // After 0.5 s of a 1 s count to 1000 the amount is near 500; the bounds are wide so that the
    // exact first frame does not matter.
    const uint64_t midway = Shown();
    ASSERT_GT(midway, 300u);
    ASSERT_LT(midway, 700u);
    counter->toDisplayValue = 2000;
    // Without arguments the counter goes on from what it shows towards toDisplayValue, using the
    // duration of the last trigger. The second count thus takes 1 s again: not finished after 0.9
    // s, finished after 1.2 s.
    counter->UpdateValue();
    Frames(9, 0.1);
    EXPECT_LT(Shown(), 2000u);  // a full second for the rest
    Frames(3, 0.1);
    EXPECT_EQ(Shown(), 2000u);
    EXPECT_EQ(ends, 1);  // only the second count-up ends
}

TEST_F(CounterTest, ADecreaseShowsTheTargetAtOnce) {
    Frames(1);
    counter->UpdateValue(500, 200);
    // No frame runs after this call, so for a lower target the amount, the text and the end event
    // are all settled inside it.
    counter->TriggerUpdate(2.f);
    EXPECT_EQ(Shown(), 200u);
    EXPECT_EQ(text->text(), "200");
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(counter->isCounting());
}

TEST_F(CounterTest, EqualValues) {
    Frames(1);
    counter->UpdateValue(700, 700);
    // Start and target are equal, so the text is written but no count runs and no end event is
    // raised.
    counter->UpdateValue();
    EXPECT_EQ(text->text(), "700");
    EXPECT_EQ(ends, 0);

    // A marker that the counter would overwrite if it wrote anything. The start of 5 makes no
    // difference, because the target of 700 is already on display.
    text->SetText("untouched");
    counter->UpdateValue(5, 700);  // target already shown
    counter->UpdateValue();
    EXPECT_EQ(text->text(), "untouched");
    EXPECT_EQ(ends, 0);
}

TEST_F(CounterTest, HiddenCountersWaitAndResumeWhenShown) {
    Frames(1);
    counter->UpdateValue(0, 1000);
    counter->TriggerUpdate(1.f);
    Frames(4, 0.1);
    const uint64_t reached = Shown();
    counter->gameObject()->SetActive(false);
    // Two seconds pass, twice the duration, yet the hidden counter neither advances nor ends; it
    // still reports that it is counting.
    Frames(20, 0.1);
    EXPECT_EQ(Shown(), reached);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(counter->isCounting());
    counter->UpdateValue();  // ignored while hidden
    EXPECT_EQ(Shown(), reached);

    counter->gameObject()->SetActive(true);
    // The rest of the way takes a whole second from the showing: after 0.8 s it is short of 1000,
    // and after 1.2 s it is there.
    Frames(8, 0.1);
    EXPECT_GT(Shown(), reached);
    EXPECT_LT(Shown(), 1000u);  // a full duration again
    Frames(4, 0.1);
    EXPECT_EQ(Shown(), 1000u);
    EXPECT_EQ(ends, 1);

    // Marked as already shown: the text takes the value at the next showing.
    counter->gameObject()->SetActive(false);
    counter->UpdateValue(1000, 5000, false);
    counter->gameObject()->SetActive(true);
    EXPECT_EQ(text->text(), "5.00K");
    EXPECT_EQ(ends, 1);
}

// A handler of the end event that counts on starts from the value just reached and keeps the
// new count's handle: the amount is set and the event raised before the old handle is cleared.
TEST_F(CounterTest, ACountStartedByTheEndEventContinuesFromTheTarget) {
    Frames(1);
    bool chained = false;
    counter->onAnimationEndEvent.Add([&] {
        // The handler is called again when its own count ends, and this keeps it from starting a
        // third one.
        if (chained) return;
        chained = true;
        counter->toDisplayValue = 2000;
        counter->UpdateValue();
    });
    counter->UpdateValue(0, 1000);
    counter->TriggerUpdate(1.f);
    // The first count ends after about 1 s of these 1.2 s, and the chained one has run for the
    // remainder, so the amount lies between 1000 and 2000. The next 1.2 s finish it, giving two
    // end events in all.
    Frames(12, 0.1);
    ASSERT_TRUE(chained);
    EXPECT_TRUE(counter->isCounting());
    EXPECT_GE(Shown(), 1000u);
    EXPECT_LT(Shown(), 2000u);
    Frames(12, 0.1);
    EXPECT_EQ(Shown(), 2000u);
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(counter->isCounting());
}

TEST_F(CounterTest, TheLargestTargetEndsExactly) {
    Frames(1);
    // Neither float nor double can hold this value exactly, so an interpolated amount would miss
    // it. The count has to finish by taking the target itself.
    counter->UpdateValue(0, std::numeric_limits<uint64_t>::max());
    counter->TriggerUpdate(0.2f);
    Frames(20, 0.1);
    EXPECT_EQ(Shown(), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(ends, 1);
}

class ScreensTest : public UIFixture {};

TEST_F(ScreensTest, SplashWithNoDurationFadesAtOnceAndOutlastsShow) {
    Game::UI::LoadingScreen* screen;
    {
        engine::ConstructionScope scope;
        screen = Game::UI::LoadingScreen::Create();
    }
    // The screen is created hidden and appears only when it is asked for.
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    Game::UI::LoadingScreen::ShowSplashScreen();
    // This starts the fade but does not end the splash, which counts as active until the fade is
    // over. That is why Hide on the next line has no effect.
    Game::UI::LoadingScreen::HideSplashScreen();
    Game::UI::LoadingScreen::Hide();  // ignored during the splash
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    // An ordinary show during the splash does not prolong it: the screen still goes away when the
    // splash fade ends.
    Game::UI::LoadingScreen::Show("Travelling...");
    EXPECT_TRUE(Game::UI::LoadingScreen::isSplashActive());
    Frames(1, 0.1);
    Frames(1, 0.1);
    EXPECT_LT(screen->m_viewPortBack->color().a, 1.f);  // fading from the first frame
    Frames(2, 0.1);
    EXPECT_FALSE(Game::UI::LoadingScreen::isSplashActive());
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    // The end of the splash leaves the screen ready for an ordinary show, with the front image off
    // and the loader on.
    EXPECT_FALSE(screen->m_viewPortFront->gameObject()->activeSelf());
    EXPECT_TRUE(screen->m_loader->activeSelf());
}

TEST_F(ScreensTest, TwoBlackScreenShowsRunBothCallbacksOnceTogether) {
    {
        engine::ConstructionScope scope;
        Game::UI::BlackScreen::Create();
    }
    Frames(1);
    Game::UI::BlackScreen* black = Game::UI::BlackScreen::singleton();
    ASSERT_NE(black, nullptr);
    ASSERT_NE(black->m_image, nullptr);
    EXPECT_FALSE(black->m_image->gameObject()->activeSelf());
    int first = 0, second = 0;
    Game::UI::BlackScreen::Show(0.5f, [&] { ++first; });
    Frames(2, 0.1);
    // 0.2 s into the first fade, the second request joins it and does not start over. After 0.4 s
    // neither callback has run, and at 0.5 s both do; a restarted fade would have ended at 0.7 s.
    Game::UI::BlackScreen::Show(0.5f, [&] { ++second; });
    Frames(2, 0.1);
    EXPECT_EQ(first, 0);
    Frames(1, 0.1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // Half a second more shows that the callbacks are dropped after running and that the screen
    // stays fully black until Hide is called.
    Frames(5, 0.1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(black->m_image->color().a, 1.f);

    Game::UI::BlackScreen::Hide(0.2f);
    // 0.4 s covers the 0.2 s fade, after which the image is switched off and not just left
    // transparent.
    Frames(4, 0.1);
    EXPECT_FALSE(black->m_image->gameObject()->activeSelf());
}

}  // namespace
}  // namespace uitest
