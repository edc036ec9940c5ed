/*
 * Runs a wheel of gifts from locked countdown to paid prize. Create builds the object tree, Awake
 * prepares reusable tween sequences, and each enabling resets the state flags and starts
 * Countdown, which unlocks the spin button when the stored time is old enough. Spin leads to
 * StartSpin, whose tween ends in StopSpin: that reads the winner from the cards' angles, grants
 * and saves it, and then starts PresentGift. The collect buttons come after the payment, so
 * Collect just hides and closes, while CollectX2 asks for a rewarded video that buys another spin.
 * The open, closing, spinning and pending flags decide which presses and late video answers still
 * count.
 */
#include "Scene/MainScene/UI/Popup/GiftWheel/GiftWheelPopup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "AnalyticsManager.h"
#include "ApplicationManager.h"
#include "GameAssets.h"
#include "GameConfig.h"
#include "GameDatas.h"
#include "Scene/MainScene/MainSceneManager.h"
#include "Scene/MainScene/UI/MainSceneUIManager.h"
#include "Scene/MainScene/UI/Popup/GiftWheel/GiftWheelCard.h"
#include "Scene/MainScene/UI/Popup/RewardBurst.h"
#include "UI/LoadingScreen.h"
#include "UI/PushButton.h"
#include "UI/UIFactory.h"
#include "UI/UISounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Assets.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

namespace Game::Scene::MainScene::UI {

using AdsManagement::RewardedVideoEvent;
using engine::Ease;
using engine::Sequence;
using engine::Tween;
using engine::UITweens;
using Game::UI::PushButton;
using Game::UI::UIFactory;
using Types::GiftType;

namespace {

// Distance the close button's container travels sideways, in from the right on opening and out
// again when the wheel leaves.
constexpr float kCloseSlide = 500.f;


// Ball ids of the ball gifts; -1 for the other kinds.
int BallIdOf(GiftType type) {
    // The ids index the ball table in the assets. InitGift and Grant both check the id against
    // that table's size, so -1 and an id past its end are turned away there.
    switch (type) {
        case GiftType::GoldenBall: return 1;
        case GiftType::RedBall: return 2;
        case GiftType::VioletBall: return 3;
        case GiftType::BlueBall: return 4;
        case GiftType::OrangeBall: return 5;
        default: return -1;
    }
}

// fmod keeps the sign of its input, so negatives need one more turn: 1850 gives 50, and -30 stays
// -30 and becomes 330.
float Normalized(float degrees) {
    float a = std::fmod(degrees, 360.f);
    return a < 0.f ? a + 360.f : a;
}

Tween ScaleTo(engine::Component* c, float to, float duration, Ease ease) {
    return UITweens::Scale(c->transform(), to, duration).SetEase(ease);
}

// A scale tween from `from` to the scale the object has now.
Tween ScaleFrom(engine::Component* c, float from, float duration, Ease ease) {
    return UITweens::Scale(c->transform(), from, duration).SetEase(ease).From();
}

}  // namespace

// ---- time ----

int32_t GiftWheelPopup::RemainingSeconds() {
    // Seconds until the next free gift; zero or less means it is ready. Countdown, StopSpin and
    // OnDivideVideoEnd all decide by this one value.
    const uint32_t last = ApplicationManager::datas().lastFreeGiftTime();
    // A player who never took the gift has it ready at once, trusted time or not.
    if (last == 0) return 0;
    // Both times are unsigned, so the difference is taken in signed 64 bits; otherwise a stored
    // time later than the clock would wrap. A gift taken 600 seconds ago leaves the cooldown minus
    // 600.
    const int64_t r = static_cast<int64_t>(last) - static_cast<int64_t>(ApplicationManager::utcTime()) + kCooldownSeconds;
    // The upper bound matters when the stored time lies ahead of the clock: the wait then reads as
    // one full cooldown instead of something longer.
    return static_cast<int32_t>(std::clamp<int64_t>(r, std::numeric_limits<int32_t>::min(), kCooldownSeconds));
}

// Splits seconds into hours, minutes and seconds: 3725 gives 1, then 62 % 60 = 2, then 5, so
// "01:02:05". Hours are not wrapped at 24; even the largest 32-bit input needs 7 hour digits and
// fits the buffer.
std::string GiftWheelPopup::FormatTime(uint32_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", seconds / 3600u, seconds / 60u % 60u, seconds % 60u);
    return text;
}

// The pointer is at 0 degrees and a card owns the 22.5 degrees on either side of its centre. With
// the wheel at 50, card 6 stands at 22.5 + 270 + 50 = 342.5 and wins, while card 7 at 27.5 is just
// outside. Both edges count, so on an exact border two cards match and the later one is taken. An
// empty list gives -1.
int GiftWheelPopup::CardAtPointer(const std::vector<float>& worldAngles) {
    int won = -1;
    for (size_t i = 0; i < worldAngles.size(); ++i) {
        const float a = Normalized(worldAngles[i]);
        if (a >= 337.5f || a <= 22.5f) won = static_cast<int>(i);
    }
    return won;
}

MainSceneManager* GiftWheelPopup::scene() const {
    // The cast is unchecked, so this popup has to live under a MainSceneUIManager. Without a
    // manager the result is null, which the callers test before using it.
    auto* ui = static_cast<MainSceneUIManager*>(UIManager);
    return ui ? ui->sceneManager() : nullptr;
}

// ---- lifecycle ----

void GiftWheelPopup::Awake() {
    // Read before any fade runs: HideGift takes the backdrop to alpha 0, and BringGiftBack needs
    // the designed value to return to.
    if (m_background) m_backgroundAlpha = m_background->color().a;
    // The opening: backdrop, sunburst, close button and the two main buttons come in together. The
    // sequence is built once here and replayed with Restart, by OnEnable and again after a
    // rewarded video.
    m_openSequence = Sequence::Create();
    if (m_background)
        m_openSequence.Insert(0.f, UITweens::Fade(m_background, 0.f, 0.5f).SetEase(Ease::OutQuint).From());
    if (m_sunBurst) m_openSequence.Insert(0.f, ScaleFrom(m_sunBurst, 0.f, 0.5f, Ease::OutBack));
    // The end point is the place where the container stands now. With Create's x of 430 it starts
    // at 930 and slides left into place.
    if (m_closeButtonContainer)
        m_openSequence.Insert(0.f, UITweens::AnchorPositionX(m_closeButtonContainer,
                                                             m_closeButtonContainer->anchoredPosition().x + kCloseSlide, 0.5f)
                                       .SetEase(Ease::OutBack)
                                       .From());
    if (m_spinButton) m_openSequence.Insert(0.05f, ScaleFrom(m_spinButton, 0.f, 0.5f, Ease::OutBack));
    if (m_divideTimeButton) m_openSequence.Insert(0.05f, ScaleFrom(m_divideTimeButton, 0.f, 0.5f, Ease::OutBack));
    // Kept after finishing, because Restart needs it again, and paused so that building it does
    // not play it.
    m_openSequence.SetAutoKill(false).SetTarget(this).Pause();

    // Clears the wheel's controls away, before a gift is presented or when the popup is closed by
    // its button. The last inserts start at 0.05 and run 0.5, so it lasts 0.55 seconds.
    m_endSpinWheelSequence = Sequence::Create();
    if (m_spinButton) m_endSpinWheelSequence.Insert(0.f, ScaleTo(m_spinButton, 0.f, 0.5f, Ease::InBack));
    if (m_sunBurst) m_endSpinWheelSequence.Insert(0.05f, ScaleTo(m_sunBurst, 0.f, 0.5f, Ease::InBack));
    if (m_closeButtonContainer)
        m_endSpinWheelSequence.Insert(
            0.05f, UITweens::AnchorPositionX(m_closeButtonContainer,
                                             m_closeButtonContainer->anchoredPosition().x + kCloseSlide, 0.5f)
                       .SetEase(Ease::InBack));
    m_endSpinWheelSequence.SetAutoKill(false).SetTarget(this).Pause();

    // Brings the won card and its two buttons up to full size. It relies on their having been
    // shrunk to 0 first, by Create, OnDisable or HideGift.
    m_endSpinGiftSequence = Sequence::Create();
    if (m_collectButton) m_endSpinGiftSequence.Insert(0.f, ScaleTo(m_collectButton, 1.f, 0.5f, Ease::OutBack));
    if (m_collectX2Button) m_endSpinGiftSequence.Insert(0.f, ScaleTo(m_collectX2Button, 1.f, 0.5f, Ease::OutBack));
    if (m_endWheelGift) m_endSpinGiftSequence.Insert(0.05f, ScaleTo(m_endWheelGift, 1.f, 0.5f, Ease::OutBack));
    if (m_sunBurst) m_endSpinGiftSequence.Insert(0.05f, ScaleTo(m_sunBurst, 1.f, 0.5f, Ease::OutBack));
    m_endSpinGiftSequence.SetAutoKill(false).SetTarget(this).Pause();

    // The returned ids are kept because OnDestroy hands them back to Unbind to detach the same
    // handlers.
    m_spinId = Bind(m_spinButton, this, &GiftWheelPopup::Spin);
    m_divideId = Bind(m_divideTimeButton, this, &GiftWheelPopup::DivideTime);
    m_collectId = Bind(m_collectButton, this, &GiftWheelPopup::Collect);
    m_respinId = Bind(m_collectX2Button, this, &GiftWheelPopup::CollectX2);
    AClosablePopup::Awake();
}

void GiftWheelPopup::Start() {
    m_wheelGifts.clear();
    // A card's place in this list is also its gift's index in the config and, through StopSpin,
    // the index of the prize. Reordering the children changes what each slice pays.
    if (m_wheelGiftParent) m_wheelGiftParent->GetComponentsInChildren(m_wheelGifts, true);
    const bool small = m_container && m_container->sizeDelta().y < 0.f;
    for (size_t i = 0; i < m_wheelGifts.size(); ++i) {
        // Init turns a card from where it stands, so this must run once on unturned cards. Card 0
        // goes to 22.5 degrees, card 1 to 67.5 and card 7 to 337.5.
        InitGift(m_wheelGifts[i], static_cast<int>(i), 22.5f + 45.f * static_cast<float>(i));
        // Card scales its text by 0.24, so 200 reads as 48 units and the compact 150 as 36.
        if (m_wheelGifts[i]->giftText) m_wheelGifts[i]->giftText->fontSize = small ? 150 : 200;
    }
}

void GiftWheelPopup::OnDestroy() {
    Unbind(m_spinButton, m_spinId, this, &GiftWheelPopup::Spin);
    Unbind(m_divideTimeButton, m_divideId, this, &GiftWheelPopup::DivideTime);
    Unbind(m_collectButton, m_collectId, this, &GiftWheelPopup::Collect);
    Unbind(m_collectX2Button, m_respinId, this, &GiftWheelPopup::CollectX2);
    ApplicationManager::onRewardedVideoAvailabilityChange.RemoveOwner(this);
    // The spin and hide callbacks hold a plain pointer to this popup, and the sun tween holds one
    // to a transform, so none of them may outlive the object.
    for (Sequence* s : {&m_openSequence, &m_endSpinWheelSequence, &m_endSpinGiftSequence, &m_hideSequence}) s->Kill();
    m_backdropTween.Kill();
    m_spinTween.Kill();
    m_sunTween.Kill();
    AClosablePopup::OnDestroy();
}

// Resets what belongs to one opening. The two pending flags are left as they are, since a video
// requested before a close can still answer after it.
void GiftWheelPopup::OnEnable() {
    m_isOpen = true;
    m_isClosing = false;
    m_isSpinning = false;
    m_freeSpinUsed = false;
    const bool video = ApplicationManager::canWatchRewardedVideo();
    SetInteractable(m_closeButton, true);
    SetInteractable(m_spinButton, true);
    SetInteractable(m_divideTimeButton, video);
    SetInteractable(m_collectX2Button, video);
    // Stays off until PresentGift. Its state doubles as the sign that a gift is on show, which
    // OnRewardedVideoAvailabilityChange reads.
    SetInteractable(m_collectButton, false);
    ApplicationManager::onRewardedVideoAvailabilityChange.Add(this, &GiftWheelPopup::OnRewardedVideoAvailabilityChange);
    m_openSequence.Restart();
    SpinSunBurst(20.f);
    StartCoroutine(Countdown());
    AClosablePopup::OnEnable();
}

void GiftWheelPopup::OnDisable() {
    // Cleared before the spin is completed below. StopSpin then still grants the gift and restarts
    // the cooldown, but returns before starting a presentation on a popup that is going away, and
    // the tick sound stays silent.
    m_isOpen = false;
    ApplicationManager::onRewardedVideoAvailabilityChange.RemoveOwner(this);
    // A spin cut short by closing still ends: its gift was drawn when the wheel started.
    if (m_isSpinning) m_spinTween.Complete();
    m_spinTween.Kill();
    m_hideSequence.Kill();
    // Jumps the sequences to their end values so none is left halfway. One of them ends with the
    // gift and its buttons at scale 1, so the loop that sets them to 0 has to come after this.
    for (Sequence* s : {&m_openSequence, &m_endSpinWheelSequence, &m_endSpinGiftSequence}) s->Complete(false);
    // What the presentation showed goes, so the next opening starts from the countdown or the spin.
    for (engine::Component* c : std::initializer_list<engine::Component*>{m_collectButton, m_collectX2Button, m_endWheelGift})
        if (c) c->transform()->SetLocalScale({0.f, 0.f, 0.f});
    ShowPresentation(false);
    if (m_giftParticles) m_giftParticles->Stop();
    m_backdropTween.Kill();
    // Makes the next Countdown ask the clock again. Left true, its loop would be skipped and the
    // wheel unlocked whatever time remained.
    m_freeGiftActivated = false;
    AClosablePopup::OnDisable();
}

void GiftWheelPopup::SetInteractable(PushButton* button, bool value) {
    if (button) button->SetIsInteractable(value);
}

void GiftWheelPopup::OnRewardedVideoAvailabilityChange(bool available) {
    // While a halving video is pending the button stays off even if another video becomes
    // available.
    SetInteractable(m_divideTimeButton, available && !m_dividePending);
    // The respin offer only counts once a gift is presented.
    if (m_collectButton && m_collectButton->isInteractable()) SetInteractable(m_collectX2Button, available);
}

void GiftWheelPopup::SpinSunBurst(float secondsPerTurn) {
    // Replacing the old tween leaves one tween driving the rotation. The new one starts from the
    // current angle, so a change of speed does not jump.
    m_sunTween.Kill();
    if (!m_sunBurst) return;
    engine::Transform* t = m_sunBurst->transform();
    // Each loop adds another 360 degrees at constant speed: 20 seconds per turn is 18 degrees a
    // second when idle, and 4 seconds is 90 while the wheel spins.
    m_sunTween = Tween::To([t] { return t->localRotation(); }, [t](float v) { t->SetLocalRotation(v); },
                           t->localRotation() + 360.f, secondsPerTurn)
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, engine::TweenBase::LoopType::Incremental)
                     .SetTarget(t);
}

// ---- cards and gifts ----

void GiftWheelPopup::InitGift(GiftWheelCard* card, int index, float angle) const {
    // Shared by the wheel's cards and the large won card. An index outside the configured gifts
    // leaves the card as it was.
    const auto& gifts = ApplicationManager::config().game.wheelGifts;
    if (!card || index < 0 || index >= static_cast<int>(gifts.size())) return;
    const auto& gift = gifts[static_cast<size_t>(index)];
    switch (gift.type) {
        case GiftType::Diamond:
            card->Init(engine::Assets::GetSprite(m_diamondSprite), gift.amount, angle, engine::Color::white());
            break;
        case GiftType::Gold:
            card->Init(engine::Assets::GetSprite(m_goldSprite), gift.amount, angle, engine::Color::white());
            break;
        case GiftType::Character:
            break;  // the card is left as authored
        default: {
            const auto& balls = ApplicationManager::assets().balls;
            const int id = BallIdOf(gift.type);
            // The kind may have no ball, or its id may lie beyond the table; the card then keeps
            // its look.
            if (id < 0 || id >= static_cast<int>(balls.size())) break;
            const auto& ball = balls[static_cast<size_t>(id)];
            card->Init(engine::Assets::GetSprite(ball.ballSprite), gift.amount, angle, ball.ballColor);
        }
    }
}

// Pays the gift into the saved data and refreshes the main scene if there is one. The payment does
// not depend on the scene, so it also works while the popup is closing.
void GiftWheelPopup::Grant(int index) {
    const auto& gifts = ApplicationManager::config().game.wheelGifts;
    if (index < 0 || index >= static_cast<int>(gifts.size())) return;
    const auto& gift = gifts[static_cast<size_t>(index)];
    // Zero or less pays nothing. It also protects the gold case, where a negative amount cast to
    // unsigned would become enormous.
    if (gift.amount <= 0) return;
    GameDatas& datas = ApplicationManager::datas();
    MainSceneManager* main = scene();
    switch (gift.type) {
        case GiftType::Diamond: {
            // Added in 64 bits and then capped: 2147483600 + 100 would overflow an int, and is
            // stored as 2147483647.
            const int64_t total = static_cast<int64_t>(datas.diamonds()) + gift.amount;
            datas.SetDiamonds(static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max())));
            if (main) main->UpdateCurrencies();
            break;
        }
        case GiftType::Gold: {
            const uint64_t coins = datas.coins();
            const auto amount = static_cast<uint64_t>(gift.amount);
            // The room left is tested before adding, because an unsigned sum that overflows wraps
            // round to a small number. When the amount does not fit, the balance stops at the
            // maximum.
            datas.SetCoins(coins > std::numeric_limits<uint64_t>::max() - amount ? std::numeric_limits<uint64_t>::max()
                                                                                 : coins + amount);
            if (main) main->UpdateCurrencies();
            break;
        }
        case GiftType::Character:
            break;
        default: {
            const int id = BallIdOf(gift.type);
            if (id < 0 || id >= static_cast<int>(ApplicationManager::assets().balls.size())) break;
            datas.AddBalls(id, gift.amount);
            // A won ball is also selected at once, so UpdateBall can show it.
            datas.SetSelectedBallId(id);
            if (main) main->UpdateBall();
        }
    }
    // One save after the switch covers each kind of gift. The early returns above changed nothing
    // and skip it.
    ApplicationManager::SaveGameDatas();
}

// ---- countdown ----

engine::Routine GiftWheelPopup::Countdown() {
    // Sets the locked look: cover, time texts and halving button on, spin button off. If the gift
    // is already ready, the loop ends before its first wait and the unlocked look below follows
    // directly.
    if (m_divideTimeButton) m_divideTimeButton->gameObject()->SetActive(true);
    if (m_wheelReadyText) m_wheelReadyText->gameObject()->SetActive(false);
    if (m_timeRemainingText) m_timeRemainingText->gameObject()->SetActive(true);
    if (m_timeRemaining2Text) m_timeRemaining2Text->gameObject()->SetActive(true);
    if (m_spinButton) m_spinButton->gameObject()->SetActive(false);
    if (m_wheelHide) m_wheelHide->SetActive(true);
    while (!m_freeGiftActivated) {
        // Worked out from the stored time on each pass instead of counted down, so late ticks do
        // not add up and a halved cooldown appears at the next tick.
        const int32_t r = RemainingSeconds();
        if (r <= 0) {
            m_freeGiftActivated = true;
            break;
        }
        // The cast is sound because zero and negative values left the loop above; a negative here
        // would print as a huge number of hours.
        const auto remaining = static_cast<uint32_t>(r);
        if (m_timeRemainingText) m_timeRemainingText->SetText(FormatTime(remaining));
        if (m_timeRemaining2Text)
            m_timeRemaining2Text->SetText("Divide countdown by 2\n(New time = " + FormatTime(remaining / 2u) + ")");
        co_await engine::WaitForSeconds{1.f};
    }
    if (m_divideTimeButton) m_divideTimeButton->gameObject()->SetActive(false);
    if (m_timeRemainingText) m_timeRemainingText->gameObject()->SetActive(false);
    if (m_timeRemaining2Text) m_timeRemaining2Text->gameObject()->SetActive(false);
    if (m_spinButton) m_spinButton->gameObject()->SetActive(true);
    if (m_wheelHide) m_wheelHide->SetActive(false);
}

// ---- spin ----

void GiftWheelPopup::Spin() {
    // One free spin per ready gift, never while the wheel turns or the popup is going away.
    if (!m_freeGiftActivated || m_isSpinning || m_isClosing || m_freeSpinUsed) return;
    m_freeSpinUsed = true;
    // StopSpin reads this to decide whether the cooldown restarts. A spin paid for with a video
    // sets it false.
    m_spinIsFree = true;
    StartSpin();
}

void GiftWheelPopup::StartSpin() {
    // Set first, and held until StopSpin. While it is true, Spin, Collect, CollectX2 and the close
    // button all refuse.
    m_isSpinning = true;
    if (onMissionUpdate.HasHandlers()) onMissionUpdate.Invoke(17, 1, true);  // spin_gift_wheel
    // Five to six full turns. The part beyond 1800 decides the winner: from a wheel at 0, 1850
    // ends at 50 degrees, which is card 6. The range spans exactly one turn, so each of the
    // 45-degree slices can come up.
    const float angle = engine::Random::Range(1800.f, 2160.f);
    if (m_giftWheel) {
        engine::Transform* t = m_giftWheel->transform();
        m_spinTween.Kill();
        // The 45-degree step the wheel stands in now, taken as the start so that the first update
        // does not tick by itself. Floor keeps the steps even for negative angles too.
        m_lastTickSector = static_cast<int>(std::floor(t->localRotation() / 45.f));
        // The target is the current rotation plus the drawn angle, so a second spin carries on
        // from where the first one stopped.
        m_spinTween = Tween::To([t] { return t->localRotation(); }, [t](float v) { t->SetLocalRotation(v); },
                                t->localRotation() + angle, kSpinDuration)
                          .SetTarget(t)
                          .OnUpdate([this, t] {
                              // A new step means a slice border has passed the pointer. From 130
                              // to 140 degrees the step goes from 2 to 3 and one tick sounds.
                              // Several borders crossed in one update still give a single tick.
                              const int sector = static_cast<int>(std::floor(t->localRotation() / 45.f));
                              if (sector == m_lastTickSector) return;
                              m_lastTickSector = sector;
                              if (m_tickSound && m_isOpen) m_tickSound->PlayOneShot(m_tickSound->clip);
                          })
                          .OnComplete([this] { StopSpin(); });
        // A curve without keys is skipped and the tween keeps its default easing.
        if (m_spinCurve.length() > 0) m_spinTween.SetEase(m_spinCurve);
    }
    SetInteractable(m_spinButton, false);
    SetInteractable(m_closeButton, false);
    SpinSunBurst(4.f);
    // With no wheel there is no tween to end the spin, so it ends here. This has to be last:
    // StopSpin enables the close button and slows the sunburst, which the lines above would
    // otherwise undo.
    if (!m_giftWheel) StopSpin();
}

void GiftWheelPopup::StopSpin() {
    // The spin is settled once; a second call finds the flag cleared and pays nothing.
    if (!m_isSpinning) return;
    m_isSpinning = false;
    if (m_isOpen) SpinSunBurst(20.f);
    std::vector<float> angles;
    angles.reserve(m_wheelGifts.size());
    // World rotation includes the wheel's turn as well as the card's own angle. The list keeps the
    // order of m_wheelGifts, so the position found is the gift's index.
    for (GiftWheelCard* card : m_wheelGifts) angles.push_back(card->transform()->rotation());
    const int won = CardAtPointer(angles);
    if (won >= 0) {
        // Angle 0, because Init adds to the card's rotation and the won card must stay upright
        // through repeated spins.
        InitGift(m_endWheelGift, won, 0.f);
        m_giftIndex = won;
    }
    // Paid and saved before anything is shown, so leaving during the presentation loses nothing
    // and Collect has nothing left to grant.
    Grant(m_giftIndex);
    if (m_spinIsFree) {
        if (MainSceneManager* main = scene()) main->ResetFreeGift();
        // The cooldown restarts with this spin even when the home panel did not count its gift as
        // ready (its countdown ticks once a second), so one gift is never granted twice.
        if (RemainingSeconds() <= 0) {
            ApplicationManager::datas().SetLastFreeGiftTime(ApplicationManager::utcTime());
            ApplicationManager::SaveGameDatas();
        }
    }
    if (!m_isOpen) return;
    SetInteractable(m_closeButton, true);
    StartCoroutine(PresentGift());
}

engine::Routine GiftWheelPopup::PresentGift() {
    co_await engine::WaitForSeconds{0.5f};
    m_endSpinWheelSequence.Restart();
    // Waits until the controls have shrunk away, so the gift does not grow in over them.
    co_await engine::WaitForSeconds{m_endSpinWheelSequence.Duration()};
    // The objects are switched on while still at scale 0, and the sequence below then grows them.
    ShowPresentation(true);
    SetInteractable(m_collectButton, true);
    // Asked again here, because availability may have changed since the popup opened.
    SetInteractable(m_collectX2Button, ApplicationManager::canWatchRewardedVideo());
    m_endSpinGiftSequence.Restart();
    co_await engine::WaitForSeconds{m_endSpinGiftSequence.Duration()};
    if (m_giftParticles) m_giftParticles->Play();
    Game::UI::UISounds::PlayCongratulationSound();
}

// ---- collect and respin ----

void GiftWheelPopup::ShowPresentation(bool shown) {
    // Switched off while shrunk away, so nothing at scale 0 catches a press meant for the spin.
    for (engine::Component* c : std::initializer_list<engine::Component*>{m_collectButton, m_collectX2Button, m_endWheelGift})
        if (c) c->gameObject()->SetActive(shown);
}

void GiftWheelPopup::HideGift(bool thenClose) {
    // Built anew on each call because the ending differs: after Collect the popup closes, and
    // during a respin video it stays open. Killing the previous one first keeps its callback from
    // firing later.
    m_hideSequence.Kill();
    m_hideSequence = Sequence::Create();
    if (m_collectButton) m_hideSequence.Insert(0.f, ScaleTo(m_collectButton, 0.f, 0.5f, Ease::InBack));
    if (m_collectX2Button) m_hideSequence.Insert(0.f, ScaleTo(m_collectX2Button, 0.f, 0.5f, Ease::InBack));
    if (m_background) m_hideSequence.Insert(0.05f, UITweens::Fade(m_background, 0.f, 0.5f).SetEase(Ease::InQuint));
    if (m_endWheelGift) m_hideSequence.Insert(0.05f, ScaleTo(m_endWheelGift, 0.f, 0.5f, Ease::InBack));
    if (m_sunBurst) m_hideSequence.Insert(0.05f, ScaleTo(m_sunBurst, 0.f, 0.5f, Ease::InBack));
    // Switching off waits for the end of the sequence, so the shrinking can be seen.
    m_hideSequence.OnComplete([this, thenClose] {
        ShowPresentation(false);
        if (thenClose) Close();
    });
    m_hideSequence.SetTarget(this);
}

void GiftWheelPopup::BringGiftBack() {
    m_hideSequence.Kill();  // an answer quicker than the hiding brings the gift back for good
    // The hiding may already have finished and switched these objects off, so they are switched on
    // before being scaled up.
    ShowPresentation(true);
    SetInteractable(m_collectButton, true);
    SetInteractable(m_collectX2Button, true);
    m_endSpinGiftSequence.Restart();
    // The hiding faded the backdrop out as Collect's does; the popup stays, so it dims the screen again.
    m_backdropTween.Kill();
    if (m_background) m_backdropTween = UITweens::Fade(m_background, m_backgroundAlpha, 0.5f).SetEase(Ease::OutQuint);
}

void GiftWheelPopup::Collect() {
    if (m_isClosing || m_isSpinning) return;
    // Set at once, since the popup stays up for the 0.55 seconds of hiding and a second press must
    // not start another close.
    m_isClosing = true;
    m_freeGiftActivated = false;
    SetInteractable(m_collectButton, false);
    SetInteractable(m_collectX2Button, false);
    HideGift(true);
}

void GiftWheelPopup::CollectX2() {
    // The pending flag stops a second request while the first video has not answered.
    if (m_isClosing || m_isSpinning || m_respinPending) return;
    if (!ApplicationManager::canWatchRewardedVideo()) return;
    SetInteractable(m_collectButton, false);
    SetInteractable(m_collectX2Button, false);
    HideGift(false);
    AnalyticsManager::NewDesignEvent("ads:rewarded:wheel_respin:start", false, false, true, false);
    // Both kinds of video share this flag, so each request clears it. It lets the Closed event
    // tell a watched video from an abandoned one.
    m_isRewarded = false;
    m_respinPending = true;
    RequestVideo(&GiftWheelPopup::OnRespinVideoEnd);
}

// A rewarded video behind the loading screen; its outcome reaches `handler` while the wheel lives.
void GiftWheelPopup::RequestVideo(void (GiftWheelPopup::*handler)(RewardedVideoEvent)) {
    // The id is copied while the popup is surely alive. The callback checks it before touching the
    // captured pointer, which may dangle if the wheel was destroyed during the video.
    const uint64_t id = GetInstanceID();
    if (MainSceneManager* main = scene())
        main->ShowRewarded(
            [this, id, handler](RewardedVideoEvent e) {
                if (engine::Object::IsAlive(id)) (this->*handler)(e);
            },
            true, true);
}

void GiftWheelPopup::OnRespinVideoEnd(RewardedVideoEvent e) {
    switch (e) {
        case RewardedVideoEvent::Failed:
            // Cleared even when the popup is closed, so that a later opening can ask for a respin
            // again.
            m_respinPending = false;
            if (!m_isOpen) return;
            BringGiftBack();
            AnalyticsManager::NewDesignEvent("ads:rewarded:wheel_respin:fail", false, false, true, false);
            return;
        case RewardedVideoEvent::Rewarded:
            if (!m_respinPending) return;  // one spin per watched video
            m_respinPending = false;
            m_isRewarded = true;
            AnalyticsManager::NewDesignEvent("ads:rewarded:wheel_respin:end", false, false, true, false);
            AnalyticsManager::NewDesignEvent("rewarded_shown", false, true, false, false);
            AnalyticsManager::NewDesignEvent("rewarded_respin", false, true, false, false);
            AnalyticsManager::NewDesignEvent("rewarded_shown", "source", std::string("rewarded_respin"), false);
            Game::UI::LoadingScreen::Hide();
            if (m_isOpen && !m_isSpinning && !m_isClosing) {
                // Not a free spin, so StopSpin leaves the cooldown alone.
                m_spinIsFree = false;
                StartSpin();
                // Brings back the backdrop, sunburst and close button that the presentation and
                // HideGift took away. The spin button returns too, but StartSpin has disabled it
                // and m_freeSpinUsed still blocks a free spin.
                m_openSequence.Restart();
            } else {
                // Closed while the video played: the watched spin still pays, without the show.
                m_spinIsFree = false;
                // Held true while the mission handlers run, so a handler that reaches back into
                // the spin or collect calls is refused.
                m_isSpinning = true;
                if (onMissionUpdate.HasHandlers()) onMissionUpdate.Invoke(17, 1, true);
                // At least 1, so the draw has a range even if no cards were gathered. Grant still
                // checks the index against the configured gifts.
                const auto count = static_cast<int>(std::max<size_t>(1, m_wheelGifts.size()));
                m_giftIndex = engine::Random::Range(0, count);
                m_isSpinning = false;
                Grant(m_giftIndex);
            }
            return;
        case RewardedVideoEvent::Closed:
            // After a reward this event only reports that the video went away; acting on it would
            // bring the old gift back over the new spin.
            if (m_isRewarded) return;
            m_respinPending = false;
            Game::UI::LoadingScreen::Hide();
            if (!m_isOpen) return;
            BringGiftBack();
            return;
        default:
            return;
    }
}

// ---- halve the countdown ----

void GiftWheelPopup::DivideTime() {
    // Once the gift is ready there is no time left to halve, so no video is spent on it.
    if (m_dividePending || m_freeGiftActivated || !ApplicationManager::canWatchRewardedVideo()) return;
    SetInteractable(m_divideTimeButton, false);
    SetInteractable(m_collectButton, false);
    SetInteractable(m_collectX2Button, false);
    AnalyticsManager::NewDesignEvent("ads:rewarded:wheel_reduce_cooldown:start", false, false, true, false);
    m_isRewarded = false;
    m_dividePending = true;
    RequestVideo(&GiftWheelPopup::OnDivideVideoEnd);
}

void GiftWheelPopup::OnDivideVideoEnd(RewardedVideoEvent e) {
    switch (e) {
        case RewardedVideoEvent::Failed:
            m_dividePending = false;
            SetInteractable(m_divideTimeButton, true);
            AnalyticsManager::NewDesignEvent("ads:rewarded:wheel_reduce_cooldown:fail", false, false, true, false);
            return;
        case RewardedVideoEvent::Rewarded: {
            if (!m_dividePending) return;  // one halving per watched video
            m_dividePending = false;
            m_isRewarded = true;
            SetInteractable(m_divideTimeButton, true);
            if (m_isOpen) m_openSequence.Restart();
            const int32_t r = RemainingSeconds();
            // The cooldown may have run out while the video played; the stored time then stays as
            // it is and the gift is ready.
            if (r > 0) {
                // The time left becomes R rounded up to half; written from the trusted time so a
                // stored time ahead of the clock is brought back within the cooldown too.
                const int64_t left = r - static_cast<int64_t>(static_cast<uint32_t>(r) / 2u);
                // RemainingSeconds turned round: it returns last - now + cooldown, so storing now
                // - cooldown + 51 makes it return 51.
                const int64_t last = static_cast<int64_t>(ApplicationManager::utcTime()) - kCooldownSeconds + left;
                // Kept at 1 or more because 0 means the gift was never taken, which would unlock
                // it at once, and a negative value would wrap to a far future time.
                ApplicationManager::datas().SetLastFreeGiftTime(static_cast<uint32_t>(std::max<int64_t>(1, last)));
                ApplicationManager::SaveGameDatas();
            }
            AnalyticsManager::NewDesignEvent("ads:rewarded:wheel_reduce_cooldown:end", false, false, true, false);
            AnalyticsManager::NewDesignEvent("rewarded_shown", false, true, false, false);
            AnalyticsManager::NewDesignEvent("rewarded_half_wheel", false, true, false, false);
            AnalyticsManager::NewDesignEvent("rewarded_shown", "source", std::string("rewarded_half_wheel"), false);
            Game::UI::LoadingScreen::Hide();
            return;
        }
        case RewardedVideoEvent::Closed:
            if (m_isRewarded) return;
            m_dividePending = false;
            SetInteractable(m_divideTimeButton, true);
            Game::UI::LoadingScreen::Hide();
            return;
        default:
            return;
    }
}

// ---- close ----

void GiftWheelPopup::OnCloseButtonPressed() {
    if (m_isClosing || m_isSpinning) return;
    m_isClosing = true;
    SetInteractable(m_spinButton, false);
    // Two sequences of 0.55 seconds run side by side: this one removes the spin and close buttons,
    // and HideGift fades the backdrop and then closes the popup.
    m_endSpinWheelSequence.Restart();
    HideGift(true);
}

void GiftWheelPopup::ShowSample() {}

// ---- layout ----

namespace {

// Builds one slice's content at a distance from the wheel's centre. With Create's numbers the
// picture spans 230 to 350 units out, and the text, 260 high scaled by 0.24, spans about 147 to
// 209, so the two do not overlap.
GiftWheelCard* Card(engine::RectTransform* parent, const std::string& name, float pictureY, float pictureSide,
                    float textY, float textScale) {
    // The card's own rectangle covers the wheel, so turning it turns its content about the centre.
    engine::RectTransform* rect = UIFactory::Fill(name, parent);
    auto* card = rect->gameObject()->AddComponent<GiftWheelCard>();
    engine::RectTransform* picture = UIFactory::Node("Gift", rect, {0.5f, 0.5f}, {0.f, pictureY}, {pictureSide, pictureSide});
    card->m_giftImage = UIFactory::Picture(picture, "ui_icon_gift");
    card->m_giftImage->preserveAspect = true;
    card->m_giftImage->raycastTarget = false;
    // The text is laid out large and scaled down, so the 150 and 200 point sizes read at card size.
    engine::RectTransform* text = UIFactory::Node("Amount", rect, {0.5f, 0.5f}, {0.f, textY}, {900.f, 260.f});
    text->transform()->SetLocalScale({textScale, textScale, 1.f});
    card->giftText = UIFactory::Label(text, "x1", 200, engine::Color::white());
    return card;
}

}  // namespace

GiftWheelPopup* GiftWheelPopup::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UIFactory::Fill("GiftWheelPopup", parent);
    engine::Image* background = UIFactory::Veil(root, engine::Color(0.05f, 0.06f, 0.16f, 0.82f));
    engine::RectTransform* container = UIFactory::Fill("Container", root);
    auto* popup = root->gameObject()->AddComponent<GiftWheelPopup>();
    popup->m_background = background;
    popup->m_container = container;

    engine::RectTransform* title = UIFactory::Node("Title", container, {0.5f, 0.5f}, {0.f, 700.f}, {760.f, 180.f});
    UIFactory::Picture(title, "ui_popup_header");
    engine::RectTransform* titleText = UIFactory::Fill("Text", title);
    titleText->SetOffsetMin({110.f, 40.f});
    titleText->SetOffsetMax({-110.f, -20.f});
    UIFactory::Label(titleText, "Free Gift", 64, engine::Color::white())->resizeTextForBestFit = true;

    // Shared by sunburst, wheel, cover, pointer, won card and particles, so they move together
    // when it changes.
    constexpr float wheelY = 110.f;
    popup->m_sunBurst = UIFactory::Node("SunBurst", container, {0.5f, 0.5f}, {0.f, wheelY}, {1300.f, 1300.f});
    UIFactory::Picture(popup->m_sunBurst, "fx_sunburst", engine::Color(1.f, 0.92f, 0.55f, 0.55f))->raycastTarget = false;

    popup->m_giftWheel = UIFactory::Node("Wheel", container, {0.5f, 0.5f}, {0.f, wheelY}, {880.f, 880.f});
    // The slices of the art are centred on 0°, 45°...; the cards sit at 22.5° + 45° i.
    engine::RectTransform* art = UIFactory::Fill("Art", popup->m_giftWheel);
    // Half a slice of turn puts the slices' centres under the cards and their borders on multiples
    // of 45, which is where the tick in StartSpin sounds.
    art->transform()->SetLocalRotation(22.5f);
    UIFactory::Picture(art, "ui_wheel")->raycastTarget = false;
    engine::RectTransform* gifts = UIFactory::Fill("Gifts", popup->m_giftWheel);
    // Start gathers the cards from below this object. The won card is built outside it, so it is
    // not counted as a ninth slice.
    popup->m_wheelGiftParent = gifts->gameObject();
    // Eight cards fill the circle at the 45-degree spacing Start uses; another count needs that
    // step and the pointer window changed too.
    for (int i = 0; i < 8; ++i) Card(gifts, "Card" + std::to_string(i), 290.f, 120.f, 178.f, 0.24f);

    engine::RectTransform* cover = UIFactory::Node("Cover", container, {0.5f, 0.5f}, {0.f, wheelY}, {800.f, 800.f});
    UIFactory::Picture(cover, "ui_wheel_cover", engine::Color(0.08f, 0.09f, 0.24f, 0.78f));
    engine::RectTransform* lock = UIFactory::Node("Lock", cover, {0.5f, 0.5f}, {0.f, 150.f}, {150.f, 150.f});
    UIFactory::Picture(lock, "ui_icon_lock")->preserveAspect = true;
    UIFactory::Label(UIFactory::Node("Next", cover, {0.5f, 0.5f}, {0.f, 10.f}, {640.f, 80.f}), "Next free gift in", 48,
                     engine::Color(0.80f, 0.84f, 1.f, 1.f));
    popup->m_wheelHide = cover->gameObject();
    popup->m_timeRemainingText =
        UIFactory::Label(UIFactory::Node("Time", cover, {0.5f, 0.5f}, {0.f, -100.f}, {700.f, 150.f}), "04:00:00", 120,
                         engine::Color::white());

    engine::RectTransform* pointer =
        UIFactory::Node("Pointer", container, {0.5f, 0.5f}, {0.f, wheelY + 440.f - 70.f}, {120.f, 160.f});
    // The pivot is 10 units above the lower edge of the 160-unit height. That point sits at 110 +
    // 440 - 70 = 480, which is 70 inside the wheel's rim.
    pointer->SetPivot({0.5f, 0.0625f});
    UIFactory::Picture(pointer, "ui_wheel_pointer")->raycastTarget = false;

    // The won gift, presented big over the wheel.
    engine::RectTransform* endCard = UIFactory::Node("WonGift", container, {0.5f, 0.5f}, {0.f, wheelY}, {520.f, 620.f});
    UIFactory::Picture(endCard, "ui_card");
    UIFactory::Label(UIFactory::Node("Caption", endCard, {0.5f, 1.f}, {0.f, -80.f}, {460.f, 80.f}), "You win!", 56,
                     UIFactory::kInk);
    // The same component as on the wheel, so InitGift can fill it with the winner's picture and
    // amount.
    auto* won = endCard->gameObject()->AddComponent<GiftWheelCard>();
    engine::RectTransform* wonPicture = UIFactory::Node("Gift", endCard, {0.5f, 0.5f}, {0.f, 20.f}, {260.f, 260.f});
    won->m_giftImage = UIFactory::Picture(wonPicture, "ui_icon_gift");
    won->m_giftImage->preserveAspect = true;
    won->giftText = UIFactory::Label(UIFactory::Node("Amount", endCard, {0.5f, 0.f}, {0.f, 110.f}, {460.f, 130.f}), "x1",
                                     100, UIFactory::kInk);
    endCard->transform()->SetLocalScale({0.f, 0.f, 0.f});
    popup->m_endWheelGift = won;
    popup->m_giftParticles = RewardBurst::Create(container, "GiftParticles", {0.f, wheelY}, "particle_star", 28);
    popup->m_giftParticles->color = UIFactory::kCoin;

    popup->m_wheelReadyText =
        UIFactory::Label(UIFactory::Node("Ready", container, {0.5f, 0.5f}, {0.f, -420.f}, {800.f, 90.f}),
                         "Your free gift is ready!", 52, engine::Color::white());
    popup->m_spinButton = UIFactory::Button(container, "Spin", "Spin!", UIFactory::ButtonStyle::Primary, {0.5f, 0.5f},
                                            {0.f, -560.f}, {600.f, 210.f}, "ui_icon_wheel");
    popup->m_spinButton->m_isBouncing = true;
    // Takes the same place as the spin button; Countdown shows one of the two at a time.
    popup->m_divideTimeButton = UIFactory::Button(container, "DivideTime", "Divide countdown by 2",
                                                  UIFactory::ButtonStyle::Secondary, {0.5f, 0.5f}, {0.f, -560.f},
                                                  {820.f, 220.f}, "ui_icon_play_video");
    // The button's own label serves as the second time text, which Countdown rewrites each second
    // with the halved time.
    popup->m_timeRemaining2Text = popup->m_divideTimeButton->m_text;
    if (popup->m_timeRemaining2Text) popup->m_timeRemaining2Text->fontSize = 44;

    popup->m_collectX2Button = UIFactory::Button(container, "SpinAgain", "Spin again", UIFactory::ButtonStyle::Secondary,
                                                 {0.5f, 0.5f}, {0.f, -470.f}, {640.f, 180.f}, "ui_icon_play_video");
    popup->m_collectButton = UIFactory::Button(container, "Collect", "Collect", UIFactory::ButtonStyle::Primary,
                                               {0.5f, 0.5f}, {0.f, -690.f}, {560.f, 190.f}, "ui_icon_check");
    for (PushButton* b : {popup->m_collectX2Button, popup->m_collectButton}) {
        // Scale 0 is where the sequence that presents the gift begins, and being inactive keeps
        // the buttons from taking presses until ShowPresentation turns them on.
        b->transform()->SetLocalScale({0.f, 0.f, 0.f});
        b->gameObject()->SetActive(false);
    }
    endCard->gameObject()->SetActive(false);

    // Awake slides this holder, so the close button keeps its own position inside it.
    popup->m_closeButtonContainer = UIFactory::Node("CloseContainer", container, {0.5f, 0.5f}, {430.f, 700.f}, {160.f, 160.f});
    popup->m_closeButton = UIFactory::Button(popup->m_closeButtonContainer, "Close", "", UIFactory::ButtonStyle::Round,
                                             {0.5f, 0.5f}, {0.f, 0.f}, {150.f, 150.f}, "ui_icon_close");

    auto* tick = engine::GameObject::Create("TickSound", root->gameObject())->AddComponent<engine::AudioSource>();
    tick->clip = engine::AudioClip::Load("wheel_tick");
    tick->SetVolume(0.6f);
    popup->m_tickSound = tick;
    // Fast at first, slowing to a soft stop.
    popup->m_spinCurve = engine::AnimationCurve({{0.f, 0.f, 0.f, 2.6f}, {1.f, 1.f, 0.f, 0.f}});
    // Handed back switched off; the countdown and the opening sequence start from OnEnable when
    // the popup is shown.
    root->gameObject()->SetActive(false);
    return popup;
}

}  // namespace Game::Scene::MainScene::UI
