/*
 * Drives the screen shown during a round: a looping putting tutorial, an offer to retry for a
 * rewarded video or give up, and the celebration of a hole. The three landing methods start these
 * parts, and coroutines and one tween sequence carry them on over time. The flags for an open
 * offer, a pending video and an ended round decide which presses, landings and video answers still
 * count. OnEnable resets this state and OnDisable closes it again, so the panel can be reused
 * round after round. Create builds the objects and fills in the fields that Awake reads.
 */
#include "Scene/MainScene/UI/Panels/GamePanel.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "AnalyticsManager.h"
#include "ApplicationManager.h"
#include "Game/Entities/TutoThumbMovement.h"
#include "Game/InputManager.h"
#include "Game/ShotArea.h"
#include "Game/WordAnimator.h"
#include "Scene/MainScene/MainSceneManager.h"
#include "Scene/MainScene/UI/MainSceneUIManager.h"
#include "UI/PushButton.h"
#include "UI/UIFactory.h"
#include "UI/UIParticleBurst.h"
#include "UI/UISounds.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/math/Easing.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

namespace Game::Scene::MainScene::UI {

using AdsManagement::RewardedVideoEvent;
using engine::Color;
using engine::Ease;
using engine::Vector2;
using engine::Vector3;
using Game::UI::PushButton;
using Game::UI::UIFactory;
using HoleScores = GameManager::HoleScores;

namespace {

// The stem of the video events: WatchVideo and OnRewardedVideo append ":start", ":fail" or ":end"
// to it.
constexpr const char* kPlacement = "ads:rewarded:basket_retry";
constexpr const char* kRewardEvent = "rewarded_putt_retry";
constexpr float kButtonFade = 0.2f;
constexpr float kBannerLetters = 9.5f;  // letters of the word that fit on the banner at full size

// Changes the alpha and keeps the tint; a null graphic is ignored.
void SetAlpha(engine::Graphic* graphic, float alpha) {
    if (!graphic) return;
    Color c = graphic->color();
    c.a = alpha;
    graphic->SetColor(c);
}


// Keeps the flags of the placement events in one place. The reward events in OnRewardedVideo pass
// other flags, so they call NewDesignEvent directly.
void SdkEvent(const std::string& name) { AnalyticsManager::NewDesignEvent(name, false, false, true, false); }

}  // namespace

// Null when the panel has no UI manager or one of another type, so callers test the result before
// using it.
MainSceneManager* GamePanel::scene() const {
    auto* ui = dynamic_cast<MainSceneUIManager*>(UIManager);
    return ui ? ui->sceneManager() : nullptr;
}

// Looks the shot area up on first need and keeps it with its instance id. The id tells whether the
// object still exists without touching the pointer, which matters when BindShotArea(false) runs
// during teardown and the area may have gone first.
MobileJoyPad::ShotArea* GamePanel::shotArea() {
    if (!m_shotArea)
        if (MainSceneManager* s = scene(); s && s->m_gameManager) m_shotArea = s->m_gameManager->m_shotArea;
    if (m_shotArea && !m_shotAreaId) m_shotAreaId = m_shotArea->GetInstanceID();
    return m_shotArea && engine::Object::IsAlive(m_shotAreaId) ? m_shotArea : nullptr;
}

// ---- Creation, showing, hiding -------------------------------------------------------------

void GamePanel::Awake() {
    AUIPanel::Awake();
    // The resting scales are read before any celebration has changed them; ResetCelebration puts
    // them back. For the sun-burst that is the zero scale set in Create, so a reset also hides it.
    if (m_birdieImage) m_birdieBaseScale = m_birdieImage->transform()->localScale();
    if (m_eagleImage) m_eagleBaseScale = m_eagleImage->transform()->localScale();
    if (m_albatrosImage) m_albatrosBaseScale = m_albatrosImage->transform()->localScale();
    if (m_sunBurstImage) m_sunBurstBaseScale = m_sunBurstImage->transform()->localScale();
    m_holeSequence = engine::Sequence::Create();
    for (PushButton* b : {m_giveUpButton, m_oneMoreChanceButton})
        if (b) b->gameObject()->SetActive(false);
    if (m_greenTutoThumb) m_tutoThumbMovement = m_greenTutoThumb->gameObject()->GetComponent<TutoThumbMovement>();
    // Ids are taken while the objects surely exist, so the bindings and the fireworks code can
    // later ask IsAlive before using a pointer.
    if (m_oneMoreChanceButton) m_oneMoreChanceId = m_oneMoreChanceButton->GetInstanceID();
    if (m_giveUpButton) m_giveUpId = m_giveUpButton->GetInstanceID();
    if (m_fireworksParticles) m_fireworksId = m_fireworksParticles->GetInstanceID();
}

void GamePanel::OnEnable() {
    // Reopens what OnDisable closed: with m_roundEnded false, landings and presses count again,
    // but no offer is open until a landing makes one.
    m_offerOpen = false;
    m_retryOffered = false;
    m_videoPending = false;
    m_roundEnded = false;
    m_tutoRunning = false;
    ++m_videoRequest;  // an answer to a request of an earlier round is not for this one
    ResetCelebration();
    if (m_greenTutoThumb) {
        // A fade still running on the thumb would overwrite the alpha set on the next line, so it
        // is killed first.
        engine::TweenManager::Instance().KillByTarget(m_greenTutoThumb);
        m_greenTutoThumb->SetColor(Color(1.f, 1.f, 1.f, 0.f));
        m_greenTutoThumb->gameObject()->SetActive(false);
    }
    if (m_tutoThumbMovement) m_tutoThumbMovement->OnThumbUp();
    // Binding this early is harmless to the round: StopGame returns at once while m_offerOpen is
    // false.
    BindGiveUp(true);
}

void GamePanel::OnDisable() {
    for (PushButton* b : {m_giveUpButton, m_oneMoreChanceButton})
        if (b) b->gameObject()->SetActive(false);
    BindOneMoreChance(false);
    BindShotArea(false);
    BindGiveUp(false);
    m_offerOpen = false;
    m_retryOffered = false;
    m_videoPending = false;
    // Leaves the panel in the ended state while it is hidden, so a video answer that arrives now
    // is dropped by OnRewardedVideo and no landing opens an offer.
    m_roundEnded = true;
    m_tutoRunning = false;
    m_holeSequence.Kill();
    // When the whole scene is torn down the particles may be destroyed before this panel, hence
    // the check by id.
    if (m_fireworksParticles && engine::Object::IsAlive(m_fireworksId)) m_fireworksParticles->Stop();
    AUIPanel::OnDisable();
}

void GamePanel::OnDestroy() {
    m_holeSequence.Kill();
    BindShotArea(false);
    BindOneMoreChance(false);
    BindGiveUp(false);
    engine::TweenManager& tweens = engine::TweenManager::Instance();
    // These fades and scales may have been started outside m_holeSequence, as the tutorial's are,
    // so they are killed by target before the objects they write to disappear.
    for (const void* target : {static_cast<const void*>(m_greenTutoThumb), static_cast<const void*>(m_banner),
                               static_cast<const void*>(m_sunBurstImage)})
        if (target) tweens.KillByTarget(target);
    AUIPanel::OnDestroy();
}

// Returns the celebration to its hidden start: badges and banner transparent, scales and rotations
// at rest. The tweens have to die before the values are written, or their next step would undo the
// reset.
void GamePanel::ResetCelebration() {
    m_holeSequence.Kill();
    engine::TweenManager& tweens = engine::TweenManager::Instance();
    const std::pair<engine::Image*, Vector3> badges[] = {
        {m_birdieImage, m_birdieBaseScale}, {m_eagleImage, m_eagleBaseScale}, {m_albatrosImage, m_albatrosBaseScale}};
    for (const auto& [badge, scale] : badges) {
        if (!badge) continue;
        // The fade works on the image, while the scale and the punch work on its transform, so
        // both are killed as targets.
        tweens.KillByTarget(badge);
        tweens.KillByTarget(badge->transform());
        badge->SetColor(Color(1.f, 1.f, 1.f, 0.f));
        badge->transform()->SetLocalScale(scale);
        badge->transform()->SetLocalRotation(0.f);
    }
    if (m_sunBurstImage) {
        tweens.KillByTarget(m_sunBurstImage->transform());
        m_sunBurstImage->transform()->SetLocalScale(m_sunBurstBaseScale);
        m_sunBurstImage->transform()->SetLocalRotation(0.f);
    }
    if (m_banner) {
        tweens.KillByTarget(m_banner);
        SetAlpha(m_banner, 0.f);
    }
    if (m_fireworksParticles && engine::Object::IsAlive(m_fireworksId)) {
        m_fireworksParticles->Stop();
        m_fireworksParticles->Clear();
    }
}

// ---- Bindings (each added at most once) ----------------------------------------------------

void GamePanel::BindGiveUp(bool bind) {
    // Removing before adding keeps a single subscription however often this is called. OnEnable
    // and each new offer both bind; without the removal one press would run StopGame several
    // times.
    if (!m_giveUpButton || !engine::Object::IsAlive(m_giveUpId)) return;
    m_giveUpButton->onClick.Remove(this, &GamePanel::StopGame);
    if (bind) m_giveUpButton->onClick.Add(this, &GamePanel::StopGame);
}

void GamePanel::BindOneMoreChance(bool bind) {
    if (!m_oneMoreChanceButton || !engine::Object::IsAlive(m_oneMoreChanceId)) return;
    m_oneMoreChanceButton->onClick.Remove(this, &GamePanel::WatchVideo);
    if (bind) m_oneMoreChanceButton->onClick.Add(this, &GamePanel::WatchVideo);
}

void GamePanel::BindShotArea(bool bind) {
    // Null if the area was not found or is already destroyed; then there is nothing to bind or
    // unbind.
    MobileJoyPad::ShotArea* area = shotArea();
    if (!area) return;
    area->onPress.Remove(this, &GamePanel::FadeTuto);
    if (bind) area->onPress.Add(this, &GamePanel::FadeTuto);
}

// ---- Putting tutorial ----------------------------------------------------------------------

void GamePanel::OnFirstPlaygroundLanding() {
    // Starts the tutorial afresh. A landing reported while the panel is hidden is ignored, since
    // the routine belongs to a visible panel.
    if (!gameObject()->activeInHierarchy()) return;
    BindShotArea(true);
    // The container takes the scene's direction as its scale, which turns the thumb's pull to
    // match. TutoRoutine multiplies its drag by the same scale, so the picture and the simulated
    // shot agree.
    if (m_greenTutoContainer)
        if (MainSceneManager* s = scene()) m_greenTutoContainer->transform()->SetLocalScale(s->GetBasketerDirection());
    // A second call replaces the running routine; two at once would both feed drags to the scene.
    if (m_tutoRunning) StopCoroutine(m_tutoRoutine);
    m_tutoRunning = true;
    m_tutoRoutine = StartCoroutine(TutoRoutine());
}

// After a second, shows the animated thumb and turns its movement into a simulated drag, frame by
// frame, until the player moves or FadeTuto stops it.
engine::Routine GamePanel::TutoRoutine() {
    co_await engine::WaitForSeconds{1.f};
    engine::Image* thumb = m_greenTutoThumb;
    if (!thumb || !m_greenTutoContainer) {
        m_tutoRunning = false;
        co_return;
    }
    thumb->gameObject()->SetActive(true);
    if (auto* animator = thumb->gameObject()->GetComponent<engine::Animator>()) animator->Play("ThumbPull", 0.f);
    engine::UITweens::Fade(thumb, 1.f, 0.5f);
    co_await engine::EndOfFrame{};
    // The rest position the pull is measured from. It is read after the end of the first frame
    // with the animation playing, not straight after Play.
    const Vector3 base = thumb->transform()->localPosition();
    while (true) {
        // The player's own drag takes over: the routine ends before it can send another simulated
        // shot over it.
        if (InputManager::IsMoving()) {
            engine::UITweens::Fade(thumb, 0.f, 0.1f);
            m_tutoRunning = false;
            co_return;
        }
        const float s = UIManager ? UIManager->transform()->localScale().x : 1.f;
        const Vector3 c = m_greenTutoContainer->transform()->localScale();
        const Vector3 at = thumb->transform()->localPosition();
        // The drag is rest position minus current position, so it points against the pull. With
        // the thumb 100 below its rest, a canvas scale of 0.5 and a direction of 1, y is 100 * 0.5
        // * 0.1 * 1 = 5.
        const Vector2 axis{(base.x - at.x) * s * 0.1f * c.x, (base.y - at.y) * s * 0.1f * c.y};
        const bool down = m_tutoThumbMovement && m_tutoThumbMovement->isThumbDown;
        if (MainSceneManager* scene = this->scene()) scene->TutoPlaygroundShot(axis, down);
        co_await engine::NextFrame{};
    }
}

// Ends the tutorial, on a press in the shot area or when an offer or a video takes over. The
// routine is stopped first, so it sends no more drags while the thumb fades.
void GamePanel::FadeTuto() {
    if (m_tutoRunning) StopCoroutine(m_tutoRoutine);
    m_tutoRunning = false;
    if (m_greenTutoThumb) {
        // The fade-in may still be running and would pull the alpha the other way.
        engine::TweenManager::Instance().KillByTarget(m_greenTutoThumb, true);
        engine::UITweens::Fade(m_greenTutoThumb, 0.f, 0.1f);
    }
    if (m_tutoThumbMovement) m_tutoThumbMovement->OnThumbUp();
    // One press is enough; the next first landing binds the area again.
    BindShotArea(false);
}

// ---- Retry offer ---------------------------------------------------------------------------

void GamePanel::OnOtherPlaygroundLanding() {
    // Opens the offer, and opens it again after a video that brought no reward. A pending video
    // blocks it, so OnRewardedVideo clears m_videoPending before calling here.
    if (!gameObject()->activeInHierarchy() || m_roundEnded || m_videoPending) return;
    if (!m_oneMoreChanceButton || !m_giveUpButton) return;
    // Has to come before StopAllCoroutines, which would end the routine but leave m_tutoRunning
    // set and the thumb on screen.
    if (m_tutoRunning) FadeTuto();
    StopAllCoroutines();  // a pending give-up appearance or button hiding of an earlier offer
    m_offerOpen = true;
    // Both buttons start active but hidden without a fade, so the Show calls that follow fade in
    // from nothing even if an earlier offer left them visible.
    for (PushButton* b : {m_oneMoreChanceButton, m_giveUpButton}) {
        b->gameObject()->SetActive(true);
        b->Hide(0.f);
    }
    BindGiveUp(true);
    // With a video ready the retry shows at once and the give-up follows after m_giveUpTime;
    // without one the give-up shows at once, so the player is never left without a button.
    if (ApplicationManager::canWatchRewardedVideo()) {
        OfferRetry();
        StartCoroutine(ShowGiveUpLater());
    } else {
        m_giveUpButton->Show(kButtonFade);
        m_retryOffered = false;
        m_oneMoreChanceButton->SetIsInteractable(false);
        m_oneMoreChanceButton->gameObject()->SetActive(false);
        BindOneMoreChance(false);
    }
}

// Shared by a new offer and by Update. Setting m_retryOffered keeps Update from repeating this
// every frame, and the activation and interactable calls undo what the offer without a video
// switched off.
void GamePanel::OfferRetry() {
    m_retryOffered = true;
    m_oneMoreChanceButton->gameObject()->SetActive(true);
    m_oneMoreChanceButton->Show(kButtonFade);
    m_oneMoreChanceButton->SetIsInteractable(true);
    BindOneMoreChance(true);
}

// A video that becomes ready while only the give-up is offered (the next one still loaded when
// the last failed or was closed) brings the retry back.
void GamePanel::Update() {
    if (m_offerOpen && !m_videoPending && !m_retryOffered && m_oneMoreChanceButton &&
        ApplicationManager::canWatchRewardedVideo())
        OfferRetry();
}

engine::Routine GamePanel::ShowGiveUpLater() {
    co_await engine::WaitForSeconds{m_giveUpTime};
    // The state is read again after the wait: if the offer has closed or a video is on its way,
    // the button stays hidden.
    if (m_giveUpButton && m_offerOpen && !m_videoPending) m_giveUpButton->Show(kButtonFade);
}

engine::Routine GamePanel::HideButtonsLater(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // Faded-out buttons leave the screen, so they catch no press meant for the putt.
    for (PushButton* b : {m_oneMoreChanceButton, m_giveUpButton})
        if (b && !m_offerOpen) b->gameObject()->SetActive(false);
}

// Asks for the video behind the retry. The first check drops a second press, a press after the
// offer closed and one after the round ended.
void GamePanel::WatchVideo() {
    if (!m_offerOpen || m_videoPending || m_roundEnded) return;
    if (m_tutoRunning) FadeTuto();
    // Cancels ShowGiveUpLater too, so the give-up does not appear while the video is being
    // prepared.
    StopAllCoroutines();
    BindOneMoreChance(false);
    // Left set from an earlier video, this would make OnRewardedVideo ignore a Closed without a
    // reward, and the offer would not return.
    m_rewardedVideoRewarded = false;
    MainSceneManager* s = scene();
    if (!s || !ApplicationManager::canWatchRewardedVideo()) {
        // The video went away since the offer: offer again, which leaves only the give-up.
        OnOtherPlaygroundLanding();
        return;
    }
    // Set before the request goes out: an answer given within ShowRewarded itself would otherwise
    // find no pending video and be dropped.
    m_videoPending = true;
    SdkEvent(std::string(kPlacement) + ":start");
    // The callback carries its own request number. If this is request 4 and OnEnable has since
    // raised the counter to 5, the answer no longer matches and is ignored.
    const uint64_t request = ++m_videoRequest;
    // The callback may outlive the panel, so it holds the id as a value and tests it before using
    // the captured pointer.
    const uint64_t self = GetInstanceID();
    s->ShowRewarded(
        [this, self, request](RewardedVideoEvent e) {
            if (engine::Object::IsAlive(self)) OnRewardedVideo(e, request);
        },
        true, false);
}

void GamePanel::OnRewardedVideo(RewardedVideoEvent event, uint64_t request) {
    // Only the answer to this round's latest request counts; one that comes after the round
    // ended (or after a newer request) changes nothing.
    if (request != m_videoRequest || m_roundEnded) return;
    // Failed, and Closed without a reward, reopen the offer; Rewarded resumes the round; other
    // events change nothing.
    switch (event) {
        case RewardedVideoEvent::Failed:
            CloseProcessingPopup();
            m_videoPending = false;
            OnOtherPlaygroundLanding();
            SdkEvent(std::string(kPlacement) + ":fail");
            break;
        case RewardedVideoEvent::Rewarded:
            // A repeated Rewarded for the same request stops here, so one video gives one retry
            // and is counted once.
            if (!m_videoPending) break;
            m_rewardedVideoRewarded = true;
            m_videoPending = false;
            if (MainSceneManager* s = scene()) s->rewardedShown = true;
            SdkEvent(std::string(kPlacement) + ":end");
            AnalyticsManager::NewDesignEvent("rewarded_shown", false, true, false, false);
            AnalyticsManager::NewDesignEvent(kRewardEvent, false, true, false, false);
            AnalyticsManager::NewDesignEvent("rewarded_shown", "source", std::string(kRewardEvent), false);
            OnOneMoreChance();
            CloseProcessingPopup();
            break;
        case RewardedVideoEvent::Closed:
            // A Closed that follows the reward is just the video going away; the retry has already
            // been given.
            if (m_rewardedVideoRewarded || !m_videoPending) break;
            CloseProcessingPopup();
            m_videoPending = false;
            OnOtherPlaygroundLanding();
            break;
        default:
            break;
    }
}

void GamePanel::CloseProcessingPopup() {
    if (UIManager) UIManager->CloseProcessingPopup();
}

void GamePanel::OnOneMoreChance() {
    // Closed first, so Update does not bring the retry back and HideButtonsLater is free to
    // deactivate the buttons.
    m_offerOpen = false;
    m_retryOffered = false;
    BindOneMoreChance(false);
    for (PushButton* b : {m_oneMoreChanceButton, m_giveUpButton})
        if (b) b->Hide(kButtonFade);
    if (MainSceneManager* s = scene()) s->OneMoreChance();
    // The wait is 0.2 + 0.05 = 0.25 seconds, a little longer than the fade, so the buttons are not
    // cut off while still visible.
    StartCoroutine(HideButtonsLater(kButtonFade + 0.05f));
}

// Gives up the round. The flags change before the scene is told, so a second press, a new landing
// or a late video answer finds the round ended.
void GamePanel::StopGame() {
    if (!m_offerOpen || m_videoPending || m_roundEnded) return;
    m_offerOpen = false;
    m_roundEnded = true;
    BindGiveUp(false);
    BindOneMoreChance(false);
    StopAllCoroutines();
    // The buttons stay visible but take no more presses; OnDisable removes them from the screen.
    for (PushButton* b : {m_oneMoreChanceButton, m_giveUpButton})
        if (b) b->SetIsInteractable(false);
    if (MainSceneManager* s = scene()) s->StopGame();
}

// ---- Celebration ---------------------------------------------------------------------------

void GamePanel::OnHoleLanding(HoleScores score) {
    // The word animator is required: without it the whole celebration is skipped, sound included.
    if (!m_wordAnimator) return;
    std::string text;
    // Birdie's colour and badge are the starting values, and the three flying scores keep them and
    // change just the word. A score without a case returns before the running celebration is
    // touched.
    Color color = m_birdieColor;
    engine::Image* badge = m_birdieImage;
    switch (score) {
        case HoleScores::Birdie: text = m_birdieText; break;
        case HoleScores::Eagle:
            text = m_eagleText;
            color = m_eagleColor;
            badge = m_eagleImage;
            break;
        case HoleScores::Albatros:
            text = m_albatrosText;
            color = m_albatrosColor;
            badge = m_albatrosImage;
            break;
        case HoleScores::FlyingLow: text = m_lowIslandText; break;
        case HoleScores::FlyingMid: text = m_midIslandText; break;
        case HoleScores::FlyingHigh: text = m_highIslandText; break;
        default: return;
    }
    // A celebration still playing is ended first, so the two do not animate the same objects.
    m_holeSequence.Kill();
    // Long words shrink to stay on the banner.
    const float fit = std::min(1.f, kBannerLetters / static_cast<float>(std::max<size_t>(1, text.size())));
    // Up to 9 characters the word keeps full size; 10 give 9.5 / 10 = 0.95 and 19 give 0.5. The
    // count is taken as at least 1, so an empty text cannot divide by zero.
    m_wordAnimator->transform()->SetLocalScale({fit, fit, 1.f});
    // The letters get the same sequence the burst, banner and badge tweens are inserted into, so
    // one Kill ends them together.
    m_wordAnimator->AnimateWordsSequence(WordAnimator::Letters(text), color, 0.05f, 1.f, m_holeSequence);
    engine::Transform* burst = m_sunBurstImage ? m_sunBurstImage->transform() : nullptr;
    if (burst && score == HoleScores::Eagle)
        m_holeSequence.Insert(0.8f, engine::UITweens::Scale(burst, 3.f, 0.5f).SetEase(Ease::OutCirc));
    // Albatros gets the bigger show: a slower burst that overshoots, a turn to 30 that runs from
    // 0.8 to 6.8 seconds, and fireworks. The fireworks run in a coroutine outside the sequence,
    // which is why ResetCelebration and OnDisable stop them separately.
    if (burst && score == HoleScores::Albatros) {
        m_holeSequence.Insert(0.8f, engine::UITweens::Scale(burst, 3.f, 0.8f).SetEase(Ease::OutBack));
        m_holeSequence.Insert(0.8f, engine::Tween::To([burst] { return burst->localRotation(); },
                                                      [burst](float z) { burst->SetLocalRotation(z); }, 30.f, 6.f)
                                        .SetTarget(burst));
        if (m_fireworksParticles) StartCoroutine(FireworksLater());
    }
    Game::UI::UISounds::PlayBirdSound(score);
    // Insert times count in seconds from the start of the sequence: the banner is fully visible at
    // 0.5 and vanishes at 3.
    if (m_banner) {
        m_holeSequence.Insert(0.f, engine::UITweens::Fade(m_banner, 1.f, 0.5f).SetEase(Ease::InCirc));
        m_holeSequence.Insert(3.f, engine::UITweens::Fade(m_banner, 0.f, 0.01f).SetEase(Ease::InCirc));
    }
    // The badge fades in from 0.8 to 1.1 while it grows until 1.3; the punch starts at 1.25, just
    // before the growth ends, so the shake joins on without a pause.
    if (badge) {
        engine::Transform* t = badge->transform();
        m_holeSequence.Insert(0.8f, engine::UITweens::Fade(badge, 1.f, 0.3f).SetEase(Ease::InCirc));
        m_holeSequence.Insert(0.8f, engine::UITweens::Scale(t, 1.5f, 0.5f).SetEase(Ease::InCirc));
        m_holeSequence.Insert(1.25f, engine::Tween::Punch([t] { return t->localRotation(); },
                                                          [t](float z) { t->SetLocalRotation(z); }, 20.f, 0.5f, 10, 1.f)
                                         .SetTarget(t));
    }
}

engine::Routine GamePanel::FireworksLater() {
    co_await engine::WaitForSeconds{0.3f};
    // The particles may have been destroyed during the wait, so they are checked again here.
    if (!m_fireworksParticles || !engine::Object::IsAlive(m_fireworksId)) co_return;
    m_fireworksParticles->Play();
    if (m_fireworksSound) m_fireworksSound->Play();
}

// ---- Sample and layout ---------------------------------------------------------------------

// PLANETEE_SAMPLE picks what the sample shows: "tutorial", "retry", or a hole score by name
// ("Birdie", "Eagle", ...); the default is the celebration of testAnim.
void GamePanel::ShowSample() {
    const char* env = std::getenv("PLANETEE_SAMPLE");
    const std::string sample = env ? env : "";
    if (sample == "tutorial") {
        OnFirstPlaygroundLanding();
        return;
    }
    if (sample == "retry") {
        StartCoroutine(WaitRetryTest());
        return;
    }
    // Walks the scores from Birdie to FlyingHigh by number, so these values have to stay
    // consecutive in the enum. A name that matches none leaves testAnim as it was.
    for (int s = static_cast<int>(HoleScores::Birdie); s <= static_cast<int>(HoleScores::FlyingHigh); ++s)
        if (sample == GameManager::HoleScoreName(static_cast<HoleScores>(s))) testAnim = static_cast<HoleScores>(s);
    StartCoroutine(WaitHoleTest());
}

// The retry offer once the first video has loaded (a few seconds after the boot at most).
engine::Routine GamePanel::WaitRetryTest() {
    // Gives up waiting after 300 frames, about 5 seconds at 60 frames a second; the offer then
    // opens anyway, with the give-up alone if there is still no video.
    for (int frames = 0; frames < 300 && !ApplicationManager::canWatchRewardedVideo(); ++frames) co_await engine::NextFrame{};
    OnOtherPlaygroundLanding();
}

// The test hook: the celebration of testAnim, a moment after the panel shows.
engine::Routine GamePanel::WaitHoleTest() {
    co_await engine::WaitForSeconds{0.2f};
    OnHoleLanding(testAnim);
}

GamePanel* GamePanel::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UIFactory::Fill("GamePanel", parent);
    // Deactivated before the component is added, because Awake and OnEnable use the fields that
    // are filled in further down.
    root->gameObject()->SetActive(false);
    auto* panel = root->gameObject()->AddComponent<GamePanel>();

    // Fireworks go off behind the celebration, all over the sky.
    engine::RectTransform* fireworks = UIFactory::Node("Fireworks", root, {0.5f, 0.68f}, {0.f, 0.f}, {1000.f, 900.f});
    Game::UI::UIParticleBurst::Settings sparks;
    sparks.sprite = "particle_sparkle";
    sparks.colors = {Color(1.f, 0.84f, 0.25f, 1.f), Color(1.f, 0.45f, 0.7f, 1.f), Color(0.4f, 0.9f, 1.f, 1.f),
                     Color(0.6f, 1.f, 0.45f, 1.f)};
    // One play makes 7 * 34 = 238 sparks, with six gaps of 0.32 seconds, 1.92 in all, between the
    // first burst and the last.
    sparks.particlesPerBurst = 34;
    sparks.bursts = 7;
    sparks.burstInterval = 0.32f;
    sparks.area = {940.f, 820.f};
    sparks.speedMin = 320.f;
    sparks.speedMax = 620.f;
    sparks.lifetime = 1.3f;
    sparks.gravity = 360.f;
    sparks.size = 56.f;
    panel->m_fireworksParticles = Game::UI::UIParticleBurst::Create("FireworksParticles", fireworks, sparks);
    panel->m_fireworksSound = panel->m_fireworksParticles->gameObject()->AddComponent<engine::AudioSource>();
    panel->m_fireworksSound->clip = engine::AudioClip::Load("fireworks");

    // The celebration: sun-burst behind the badge, banner with the word under it.
    engine::RectTransform* celebration = UIFactory::Node("Celebration", root, {0.5f, 0.62f}, {0.f, 0.f}, {1000.f, 800.f});
    engine::RectTransform* burst = UIFactory::Node("SunBurst", celebration, {0.5f, 0.5f}, {0.f, 170.f}, {340.f, 340.f});
    panel->m_sunBurstImage = UIFactory::Picture(burst, "fx_sunburst", Color(1.f, 0.93f, 0.55f, 0.9f));
    // The celebration's pictures take no presses, so they do not block what lies under them.
    panel->m_sunBurstImage->raycastTarget = false;
    // Zero scale keeps the burst invisible until OnHoleLanding scales it up to 3.
    burst->transform()->SetLocalScale({0.f, 0.f, 1.f});
    // The three badges share one place and start transparent; a landing fades in the one that fits
    // its score.
    auto badge = [&](const char* name, const char* sprite) {
        engine::RectTransform* rect = UIFactory::Node(name, celebration, {0.5f, 0.5f}, {0.f, 170.f}, {220.f, 220.f});
        engine::Image* image = UIFactory::Picture(rect, sprite, Color(1.f, 1.f, 1.f, 0.f));
        image->raycastTarget = false;
        image->preserveAspect = true;
        return image;
    };
    panel->m_birdieImage = badge("BirdieBadge", "ui_badge_birdie");
    panel->m_eagleImage = badge("EagleBadge", "ui_badge_eagle");
    panel->m_albatrosImage = badge("AlbatrosBadge", "ui_badge_albatros");
    engine::RectTransform* banner = UIFactory::Node("Banner", celebration, {0.5f, 0.5f}, {0.f, -150.f}, {960.f, 240.f});
    panel->m_banner = UIFactory::Picture(banner, "ui_banner", Color(1.f, 1.f, 1.f, 0.f));
    panel->m_banner->raycastTarget = false;
    engine::RectTransform* word = UIFactory::Node("Word", celebration, {0.5f, 0.5f}, {0.f, -128.f}, {860.f, 150.f});
    auto* layout = word->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    // The letters keep their own widths and sit together in the middle; forced expansion would
    // spread a short word over the whole row.
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    layout->childControlWidth = true;
    layout->childControlHeight = false;
    layout->spacing = 2.f;
    engine::RectTransform* letter = UIFactory::Node("LetterTemplate", word, {0.5f, 0.5f}, {0.f, 0.f}, {80.f, 150.f});
    // The pivot lies a fifth of the way up, so a letter that is scaled or turned moves around a
    // point near its foot.
    letter->SetPivot({0.5f, 0.2f});
    engine::Text* letterText = UIFactory::Label(letter, "A", 112, Color::white());
    // The template stays inactive, so its "A" neither shows nor takes up room in the row.
    letter->gameObject()->SetActive(false);
    panel->m_wordAnimator = word->gameObject()->AddComponent<WordAnimator>();
    panel->m_wordAnimator->m_letterTemplate = letterText;
    panel->m_birdieColor = Color(0.72f, 1.f, 0.55f, 1.f);
    panel->m_eagleColor = Color(1.f, 0.86f, 0.3f, 1.f);
    panel->m_albatrosColor = Color(0.55f, 0.98f, 1.f, 1.f);

    // The retry offer at the bottom, where the thumb rests.
    panel->m_oneMoreChanceButton = UIFactory::Button(root, "OneMoreChance", "One more chance", UIFactory::ButtonStyle::Primary,
                                                     {0.5f, 0.f}, {0.f, 380.f}, {760.f, 200.f}, "ui_icon_play_video");
    UIFactory::AddShine(panel->m_oneMoreChanceButton);
    panel->m_giveUpButton = UIFactory::Button(root, "GiveUp", "Give up", UIFactory::ButtonStyle::Secondary, {0.5f, 0.f},
                                              {0.f, 160.f}, {480.f, 160.f});

    // The putting tutorial: a thumb that presses, pulls back and lets go.
    panel->m_greenTutoContainer = UIFactory::Node("GreenTuto", root, {0.5f, 0.5f}, {150.f, -240.f}, {10.f, 10.f});
    engine::RectTransform* thumb = UIFactory::Node("Thumb", panel->m_greenTutoContainer, {0.5f, 0.5f}, {0.f, 0.f}, {230.f, 290.f});
    // The pivot is near the top edge, left of the middle, so the thumb's position refers to that
    // point of the picture and not to its centre.
    thumb->SetPivot({0.36f, 0.94f});
    panel->m_greenTutoThumb = UIFactory::Picture(thumb, "ui_tuto_thumb", Color(1.f, 1.f, 1.f, 0.f));
    panel->m_greenTutoThumb->raycastTarget = false;
    panel->m_greenTutoThumb->preserveAspect = true;
    // Has to sit on the thumb's own object, since Awake looks for it there.
    thumb->gameObject()->AddComponent<TutoThumbMovement>();
    thumb->gameObject()->AddComponent<engine::Animator>()->SetController(TutoThumbMovement::Controller());
    // Inactive until TutoRoutine shows it.
    thumb->gameObject()->SetActive(false);
    return panel;
}

}  // namespace Game::Scene::MainScene::UI
