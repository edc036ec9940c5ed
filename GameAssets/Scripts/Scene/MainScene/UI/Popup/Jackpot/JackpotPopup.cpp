/*
 * Runs a slot-machine popup that shows the last earned coins multiplied after a rewarded video.
 * Opening it builds a strip of labels with the winning multiplier already drawn, so the later pull
 * only animates towards a known result. The lever button asks for a video, its reward starts the
 * pull, a coroutine timed to the strip ends it, and closing reports the multiplier and whether the
 * lever was pulled to the end-of-game panel. Flags for a pending or abandoned video, a played
 * lever, a win and a collect decide which step may run. Closing kills the tweens and restores the
 * resting pose, because the same popup can be opened again.
 */
#include "Scene/MainScene/UI/Popup/Jackpot/JackpotPopup.h"

#include <algorithm>
#include <limits>
#include <string>

#include "AnalyticsManager.h"
#include "ApplicationManager.h"
#include "GameConfig.h"
#include "GameDatas.h"
#include "Scene/MainScene/MainSceneManager.h"
#include "Scene/MainScene/UI/MainSceneUIManager.h"
#include "Scene/MainScene/UI/Panels/EndGamePanel.h"
#include "Scene/MainScene/UI/Popup/Jackpot/MultiplierText.h"
#include "Scene/MainScene/UI/Popup/RewardBurst.h"
#include "UI/LoadingScreen.h"
#include "UI/PushButton.h"
#include "UI/UIFactory.h"
#include "UI/UISounds.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Game::Scene::MainScene::UI {

using AdsManagement::RewardedVideoEvent;
using engine::Ease;
using engine::Sequence;
using engine::Tween;
using engine::UITweens;
using Game::UI::PushButton;
using Game::UI::UIFactory;

namespace {

// Fallback and template height of one strip label. The tick in LaunchJackpot also divides by it to
// turn the strip's travel into rows.
constexpr float kLabelHeight = 220.f;
// Three labels of 220 fit in the window. BuildStrip uses half of this height to place the winning
// label.
constexpr float kWindowHeight = 660.f;

// Tweens here are tagged either with a component or with its transform, so both keys are needed to
// reach them all. Null is accepted, which lets callers pass optional parts unchecked. Sequences
// tagged with the popup itself are not reached this way and are killed through their handles.
void KillTweensOf(engine::Component* c) {
    if (!c) return;
    engine::TweenManager::Instance().KillByTarget(c->transform());
    engine::TweenManager::Instance().KillByTarget(c);
}

}  // namespace

// The cast is unchecked: it relies on this popup being owned by the main scene's UI manager. The
// result is null without a manager, so callers test it before use.
MainSceneManager* JackpotPopup::scene() const {
    auto* ui = static_cast<MainSceneUIManager*>(UIManager);
    return ui ? ui->sceneManager() : nullptr;
}

// ---- lights ----

std::shared_ptr<const engine::AnimatorController> JackpotPopup::LightController() {
    // Built on the first call and then shared by every bulb. Differences between bulbs come from
    // their own parameters, not from the controller.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        constexpr int kPhases = 4;
        // Bright for a quarter of the cycle, dim for the rest: neighbours a quarter apart chase.
        auto glow = [](engine::GameObject& go, float v) {
            // At v = 1 the bulb is opaque white; at v = 0 it is a warm tint (1, 0.85, 0.45) at 35
            // % alpha. A dimmed bulb therefore stays faintly visible.
            if (auto* image = go.GetComponent<engine::Image>())
                image->SetColor(engine::Color(1.f, 0.85f + 0.15f * v, 0.45f + 0.55f * v, 0.35f + 0.65f * v));
        };
        // One cycle lasts 0.8 s at speed 1: full glow until 0.2 s, a short fall to dim by 0.26 s,
        // then dim to the end.
        auto chase = std::make_shared<engine::AnimationClip>("Chase", 0.8f, true);
        chase->AddCustomCurve("", glow,
                              engine::AnimationClip::LinearCurve({{0.f, 1.f}, {0.2f, 1.f}, {0.26f, 0.f}, {0.8f, 0.f}}));
        // A constant dim value, so that a stopped bulb is actively driven to the dim look instead
        // of keeping the glow it had when the chase ended.
        auto off = std::make_shared<engine::AnimationClip>("Off", 1.f, true);
        off->AddCustomCurve("", glow, engine::AnimationClip::LinearCurve({{0.f, 0.f}, {1.f, 0.f}}));
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddInt("LightIndex", 0);
        c->AddFloat("Speed", 1.f);
        // Stop begins as true, which holds a new bulb in Off until SetLights clears it.
        c->AddBool("Stop", true);
        c->AddState("Off", off);
        // The clip's rate follows the Speed parameter, so SetLights can hurry a running chase
        // without restarting it: at 2 the cycle takes 0.4 s.
        c->AddState("Chase", chase, 1.f, "Speed");
        // LightIndex 5 is matched at k = 1 and enters the cycle a quarter in, at 0.2 s, just as
        // its glow ends. Index 3 enters at 0.6 s and glows 0.2 s later, so the light runs towards
        // lower indices, up the column. Indices of 32 and more match no transition and would stay
        // in Off.
        for (int k = 0; k < kPhases; ++k) {
            // Every index falls on one of the phases; indices above the last are folded on it.
            for (int i = k; i < 32; i += kPhases)
                c->AddTransition("Off", "Chase").IfNot("Stop").Equals("LightIndex", i).Offset(
                    static_cast<float>(k) / kPhases);
        }
        // Depends on Stop alone, so any phase can be left; clearing Stop later enters the chase
        // again through the indexed transitions.
        c->AddTransition("Chase", "Off").If("Stop");
        return c;
    }();
    return controller;
}

// With a name, (re)starts the chase on both sides; with null it changes just the speed and leaves
// bulbs that are stopped as they are. The name is tested for null and its text is not used.
void JackpotPopup::SetLights(const char* name, float speed) {
    for (size_t k = 0; k < m_leftLightsAnim.size(); ++k) {
        // Pairs the bulbs of the same height, so both columns get the same index and chase in
        // step. A shorter right column yields null, which is skipped.
        for (engine::Animator* light : {m_leftLightsAnim[k], k < m_rightLightsAnim.size() ? m_rightLightsAnim[k] : nullptr}) {
            if (!light) continue;
            // The index is written before Stop is cleared below, because the transition out of Off
            // reads both.
            if (name) light->SetInteger("LightIndex", static_cast<int>(k));
            light->SetFloat("Speed", speed);
            if (name) light->SetBool("Stop", false);
        }
    }
}

void JackpotPopup::StopLights() {
    for (auto* list : {&m_leftLightsAnim, &m_rightLightsAnim})
        for (engine::Animator* light : *list)
            if (light) light->SetBool("Stop", true);
}

// ---- multiplier ----

void JackpotPopup::SetJackpotMultiplier(int value) {
    m_jackpotMultiplier = value;
    // The badge text is written as soon as the multiplier is known, which is before the pull. It
    // gives nothing away because the badge stays inactive until JackpotEnd.
    if (m_finalJackpotMultiplier) m_finalJackpotMultiplier->SetText("x" + std::to_string(value));
}

int JackpotPopup::DrawMultiplier() const {
    const auto& game = ApplicationManager::config().game;
    // An empty table has nothing to pick from: the coins stay as they are.
    if (game.jackpotMultipliers.empty()) return 1;
    return game.GetJackpotMultiplier(engine::Random::Range(0, 100));
}

// Picks the winning multiplier and has a side effect: the first call for a player uses up and
// saves the first-jackpot flag and returns a fixed 30. BuildStrip calls it once per strip and
// keeps the result; a second call would give a different answer.
int JackpotPopup::GetJackpotGain() {
    GameDatas& datas = ApplicationManager::datas();
    if (datas.isFirstJackpot()) {
        datas.SetIsFirstJackpot(false);
        ApplicationManager::SaveGameDatas();
        AnalyticsManager::NewDesignEvent("first_jackpot", true, true, false, false);
        return 30;
    }
    return DrawMultiplier();
}

// Shows the plain amount until the strip stops; JackpotEnd then replaces the text with the
// multiplied one but leaves the stored value alone.
void JackpotPopup::SetLastEarnedCoin(uint64_t value) {
    m_lastEarnedCoins = value;
    if (m_gainText) m_gainText->SetText(std::to_string(value));
}

// ---- lifecycle ----

void JackpotPopup::Awake() {
    if (m_endJackpotImage) {
        // Taken before any flash has faded the image. Fading drives the alpha to 0, so JackpotEnd
        // and OnClose need this colour to bring the image back.
        m_endJackpotImageBaseColor = m_endJackpotImage->color();
        m_endJackpotImage->gameObject()->SetActive(false);
    }
    // Starts from zero size so that JackpotEnd can grow the button into view; OnClose returns it
    // to the same size.
    if (m_collectButton) m_collectButton->transform()->SetLocalScale({0.f, 0.f, 0.f});
    // Closing in the middle of a pull leaves the knob somewhere along its path, and OnClose puts
    // it back to this height.
    if (m_jackpotBall) m_knobRestY = m_jackpotBall->anchoredPosition().y;
    m_jackpotButtonId = Bind(m_jackpotButton, this, &JackpotPopup::WatchRewardedVideo);
    m_collectButtonId = Bind(m_collectButton, this, &JackpotPopup::OnCollectClick);
    AClosablePopup::Awake();
}

void JackpotPopup::OnDestroy() {
    Unbind(m_jackpotButton, m_jackpotButtonId, this, &JackpotPopup::WatchRewardedVideo);
    Unbind(m_collectButton, m_collectButtonId, this, &JackpotPopup::OnCollectClick);
    // The sequences and the endless tweens are ended through their handles; the loop below catches
    // the tweens that were started without keeping one. Their setters hold raw transform pointers,
    // so none may outlive the objects.
    m_leverSequence.Kill();
    m_collectSequence.Kill();
    m_collectPunch.Kill();
    m_sunTween.Kill();
    for (engine::Component* c : std::initializer_list<engine::Component*>{
             m_jackpotButton, m_collectButton, m_panelContainer, m_sunBurst, m_jackpotStick, m_jackpotBall,
             m_jackpotContainer, m_multiplierTextContainer, m_finalJackpotMultiplier, m_gainText, m_endJackpotImage})
        KillTweensOf(c);
    AClosablePopup::OnDestroy();
}

// Resets the state of the previous showing and starts a fresh strip. The abandoned-video flag is
// deliberately absent from the resets: a video asked for in an earlier showing may still answer.
void JackpotPopup::OnEnable() {
    m_isSpinning = false;
    m_isWon = false;
    m_isCollecting = false;
    m_videoPending = false;
    if (m_jackpotParticles) m_jackpotParticles->Play();
    if (m_jackpotButton) {
        m_jackpotButton->gameObject()->SetActive(true);
        // LaunchJackpot shrinks this button to nothing and disables it, so both must be undone for
        // the next showing.
        m_jackpotButton->transform()->SetLocalScale({1.f, 1.f, 1.f});
        m_jackpotButton->SetIsInteractable(true);
    }
    // The strip is built at the end of this frame, so the winning multiplier of this showing does
    // not exist until then.
    StartCoroutine(BuildStrip());
    m_hasPlayedJackpot = false;
    SetLights("start", 1.f);
    for (engine::RectTransform* r : {m_panelContainer, m_sunBurst}) {
        if (!r) continue;
        // Both parts pop in from zero size with a slight overshoot.
        r->transform()->SetLocalScale({0.f, 0.f, 0.f});
        UITweens::Scale(r->transform(), 1.f, 0.2f).SetEase(Ease::OutBack);
    }
    SpinSunBurst(1500.f, 100.f, true);
    if (m_multiplierTextContainer) {
        // LaunchJackpot tweens from the current position, so the strip has to start at its top
        // again after an earlier pull.
        m_multiplierTextContainer->SetAnchoredPosition({m_multiplierTextContainer->anchoredPosition().x, 0.f});
        m_multiplierTextContainer->gameObject()->SetActive(true);
    }
    // The won multiplier shows only once the strip has come to rest on it.
    if (m_finalMultiplierBadge) m_finalMultiplierBadge->SetActive(false);
    AClosablePopup::OnEnable();
}

// Turns the sun burst by an angle relative to where it stands now, so replacing one spin by
// another causes no jump at the switch. Endless use runs linearly: 1500 degrees in 100 s is a
// steady 15 degrees a second. The former spin is killed first, as two tweens would fight over the
// same rotation.
void JackpotPopup::SpinSunBurst(float degrees, float duration, bool forever) {
    m_sunTween.Kill();
    if (!m_sunBurst) return;
    engine::Transform* t = m_sunBurst->transform();
    m_sunTween = Tween::To([t] { return t->localRotation(); }, [t](float v) { t->SetLocalRotation(v); },
                           t->localRotation() + degrees, duration)
                     .SetTarget(t);
    if (forever) m_sunTween.SetEase(Ease::Linear).SetLoops(-1, engine::TweenBase::LoopType::Restart);
}

// ---- strip ----

MultiplierText* JackpotPopup::NewLabel() {
    // Height and type size come from the template; without one, or with a height of 0, the
    // fallbacks of 220 and 130 apply, the same values Create gives the template.
    const float height = m_multiplierTemplate && m_multiplierTemplate->preferredHeight() > 0.f
                             ? m_multiplierTemplate->preferredHeight()
                             : kLabelHeight;
    const int fontSize = m_multiplierTemplate && m_multiplierTemplate->m_text ? m_multiplierTemplate->m_text->fontSize : 130;
    engine::RectTransform* rect = engine::RectTransform::Create("Multiplier", m_multiplierTextContainer);
    auto* label = rect->gameObject()->AddComponent<MultiplierText>();
    label->m_layoutElement = rect->gameObject()->AddComponent<engine::LayoutElement>();
    // The strip's layout group controls child heights, so a label's height has to be set here and
    // not on its rectangle.
    label->m_layoutElement->SetPreferredHeight(height);
    engine::RectTransform* plate = UIFactory::Fill("Plate", rect, 10.f);
    label->m_image = UIFactory::Picture(plate, "ui_slot_plate");
    // Label plates are decoration and must not take touches.
    label->m_image->raycastTarget = false;
    label->m_text = UIFactory::Label(UIFactory::Fill("Text", rect, 14.f), "x1", fontSize, engine::Color::white());
    return label;
}

// Lists the labels in child order, which is top to bottom on the strip, and skips children that
// carry no MultiplierText. Without a strip the list is empty.
std::vector<MultiplierText*> JackpotPopup::Labels() const {
    std::vector<MultiplierText*> labels;
    if (!m_multiplierTextContainer) return labels;
    engine::Transform* strip = m_multiplierTextContainer->transform();
    for (int i = 0; i < strip->childCount(); ++i)
        if (auto* label = strip->GetChild(i)->gameObject()->GetComponent<MultiplierText>()) labels.push_back(label);
    return labels;
}

// Replaces all the labels and draws the values of the coming pull, then sizes the strip.
// LaunchJackpot derives its end position from that size, so this must have finished before the
// lever is pulled.
engine::Routine JackpotPopup::BuildStrip() {
    // Waiting for the end of the frame lets the popup's rectangles settle before the root's height
    // is read below.
    co_await engine::EndOfFrame{};
    if (!m_multiplierTextContainer) co_return;
    engine::Transform* strip = m_multiplierTextContainer->transform();
    // Taken off the strip at once, so the new labels are the only ones it lays out.
    while (strip->childCount() > 0) {
        engine::GameObject* child = strip->GetChild(0)->gameObject();
        child->SetActive(false);
        // Detaching lowers childCount at once, and that is what makes the loop end.
        child->transform()->SetParent(nullptr, false);
        engine::Object::Destroy(child);
    }
    // Ratio of the panel's real height to the height its anchors alone would give. For a root 2000
    // high with anchors 0.04 and 0.96, g is 1840; a size delta of 0 gives 1, while a delta of 184
    // would give 1.1 and labels of 242.
    float factor = 1.f;
    if (m_panelContainer) {
        const float g = (m_panelContainer->anchorMax().y - m_panelContainer->anchorMin().y) *
                        gameObject()->GetComponent<engine::RectTransform>()->rect().height;
        const float h = m_panelContainer->sizeDelta().y;
        // A panel without vertical stretch has no reference height: the labels keep their own.
        if (g > 0.f && g + h > 0.f) factor = (g + h) / g;
    }
    float labelHeight = kLabelHeight;
    for (int i = 0; i < kLabelCount; ++i) {
        MultiplierText* label = NewLabel();
        label->SetColor(i % 2 == 0 ? m_blueMultiplierBackgroundColor : m_greenMultiplierBackgroundColor);
        int v;
        // The one place where the result is decided. It goes through SetJackpotMultiplier so that
        // the label, the badge text and the value reported on closing agree.
        if (i == kWinningLabel) {
            SetJackpotMultiplier(GetJackpotGain());
            v = m_jackpotMultiplier;
        } else if (i == kPreviousLabel) {
            v = m_jackpotMultiplier;
        } else {
            v = DrawMultiplier();
        }
        label->SetText("x" + std::to_string(v));
        labelHeight = label->preferredHeight() * factor;
        label->SetPreferredHeight(labelHeight);
    }
    // Bottom padding that brings the winning label to the window's middle when the strip stands
    // at its height minus kStripEndOffset.
    const float padding = std::max(0.f, kStripEndOffset - kWindowHeight * 0.5f - 1.5f * labelHeight);
    if (auto* layout = m_multiplierTextContainer->gameObject()->GetComponent<engine::VerticalLayoutGroup>())
        layout->padding.bottom = padding;
    // The strip is anchored to a single height, so this size is its full height, the one
    // LaunchJackpot reads back.
    m_multiplierTextContainer->SetSizeDelta(
        {m_multiplierTextContainer->sizeDelta().x, labelHeight * kLabelCount + padding});
}

// ---- the pull ----

void JackpotPopup::WatchRewardedVideo() {
    // Ignores a press while a video is out, after the lever has been played or once collecting has
    // begun.
    if (m_videoPending || m_hasPlayedJackpot || m_isCollecting) return;
    m_isClosable = false;
    // Cleared for each request, because the Closed answer uses it to tell a watched video from one
    // that was quit early.
    m_rewardedVideoRewarded = false;
    if (m_jackpotButton) m_jackpotButton->gameObject()->SetActive(false);
    AnalyticsManager::NewDesignEvent("ads:rewarded:jackpot:start", false, false, true, false);
    MainSceneManager* main = scene();
    if (!main || !ApplicationManager::canWatchRewardedVideo()) return;  // no video: the close button remains
    m_videoPending = true;
    m_videoAbandoned = false;  // a new request replaces any earlier one
    // The popup may be destroyed while the video plays. The callback therefore carries the
    // instance id and checks it before it touches the popup.
    const uint64_t id = GetInstanceID();
    main->ShowRewarded(
        [this, id](RewardedVideoEvent e) {
            if (engine::Object::IsAlive(id)) OnJackpotRewardedEnd(e);
        },
        true, true);
}

// Handles the answers to one request. Failed and an early Closed end the request and offer the
// lever again; Rewarded starts the pull. The lever button is put back only while the popup is
// open, and the loading screen is hidden on each path that ends the request.
void JackpotPopup::OnJackpotRewardedEnd(RewardedVideoEvent e) {
    const bool open = gameObject()->activeInHierarchy();
    // An answer to a request whose popup closed meanwhile.
    const bool abandoned = m_videoAbandoned;
    switch (e) {
        case RewardedVideoEvent::Failed:
            m_videoPending = false;
            m_videoAbandoned = false;
            if (m_jackpotButton && open) m_jackpotButton->gameObject()->SetActive(true);
            Game::UI::LoadingScreen::Hide();
            m_isClosable = true;
            AnalyticsManager::NewDesignEvent("ads:rewarded:jackpot:fail", false, false, true, false);
            return;
        case RewardedVideoEvent::Rewarded: {
            // One pull per watched video, and only while the popup that asked is still open: a
            // closed popup has already reported that the lever was not pulled. A video watched
            // to its end after its popup closed is still reported, once, but it paid nothing, so
            // the round does not count it as a paid video.
            const bool asked = m_videoPending;
            // A repeated Rewarded finds both flags already cleared and stops here, so neither the
            // reports nor the pull happen twice.
            if (!asked && !abandoned) return;
            m_videoPending = false;
            m_videoAbandoned = false;
            m_rewardedVideoRewarded = true;
            // An abandoned request has asked = false, so it still goes through the reports below
            // but pulls nothing.
            const bool pulls = asked && open && !m_hasPlayedJackpot;
            if (MainSceneManager* main = scene(); main && pulls) main->rewardedShown = true;
            AnalyticsManager::NewDesignEvent("ads:rewarded:jackpot:end", false, false, true, false);
            AnalyticsManager::NewDesignEvent("rewarded_shown", false, true, false, false);
            AnalyticsManager::NewDesignEvent("rewarded_jackpot", false, true, false, false);
            AnalyticsManager::NewDesignEvent("rewarded_shown", "source", std::string("rewarded_jackpot"), false);
            Game::UI::LoadingScreen::Hide();
            m_isClosable = true;
            if (pulls) LaunchJackpot();
            return;
        }
        case RewardedVideoEvent::Closed:
            // A Closed that follows Rewarded has nothing left to do; going on would put the lever
            // button back in the middle of the pull.
            if (m_rewardedVideoRewarded) return;
            m_videoPending = false;
            m_videoAbandoned = false;
            if (m_jackpotButton && open) m_jackpotButton->gameObject()->SetActive(true);
            Game::UI::LoadingScreen::Hide();
            m_isClosable = true;
            return;
        default:
            return;
    }
}

// Starts every part of the pull at once: lever, shaking machine, strip and sun burst. The result
// is already on the strip, so nothing is drawn here. The parts keep time by matching delays and
// durations and do not wait for each other.
void JackpotPopup::LaunchJackpot() {
    if (m_hasPlayedJackpot) return;
    if (onMissionUpdate.HasHandlers()) onMissionUpdate.Invoke(5, 1, true);  // use_jackpot
    if (m_jackpotParticles) m_jackpotParticles->Stop();
    if (m_duringJackpotParticles) m_duringJackpotParticles->Play();
    if (m_jackpotButton) {
        // WatchRewardedVideo hid the button, so it is shown again, without taking presses, to be
        // seen shrinking away.
        m_jackpotButton->gameObject()->SetActive(true);
        m_jackpotButton->SetIsInteractable(false);
        UITweens::Scale(m_jackpotButton->transform(), 0.f, 0.5f).SetEase(Ease::InQuad);
    }
    // Null keeps the bulbs in their phases and just doubles the pace.
    SetLights(nullptr, 2.f);
    if (m_leverSound) m_leverSound->Play();
    if (m_jackpotStick && m_jackpotBall) {
        m_leverSequence.Kill();
        engine::Transform* stick = m_jackpotStick->transform();
        m_leverSequence = Sequence::Create();
        m_leverSequence
            .Insert(0.f, Tween::To([stick] { return stick->localScale().y; },
                                   [stick](float v) {
                                       // X and z are read afresh on each step so that only the
                                       // height is animated. Scaling from 1 to -1 flips the stick
                                       // about its foot, which is its pivot.
                                       engine::Vector3 s = stick->localScale();
                                       stick->SetLocalScale({s.x, v, s.z});
                                   },
                                   -1.f, 0.5f)
                             .SetEase(Ease::InOutCubic))
            .Insert(0.f, UITweens::AnchorPositionY(m_jackpotBall, m_jackpotBall->anchoredPosition().y * -12.f, 0.5f)
                             .SetEase(Ease::InOutCubic));
        // Two yoyo loops of 0.5 s take the lever down and back up in one second. The target is the
        // popup, so killing tweens by the stick or knob does not end this sequence.
        m_leverSequence.SetLoops(2, engine::TweenBase::LoopType::Yoyo).SetTarget(this);
    }
    if (m_jackpotContainer) {
        // Read once for the whole pull, so the callback needs no access to the popup or the saved
        // data.
        const bool vibrate = ApplicationManager::datas().isVibrationActive();
        engine::Transform* body = m_jackpotContainer->transform();
        // Ten shakes of 0.3 s after a delay of 0.8 s, with one light vibration at the end of each
        // when vibration is on.
        Tween::Shake([body] { return body->localRotation(); }, [body](float v) { body->SetLocalRotation(v); }, 0.3f,
                     13.f, 10, 90.f, true)
            .SetEase(Ease::InSine)
            .SetDelay(0.8f)
            .SetLoops(10)
            .SetTarget(body)
            .OnStepComplete([vibrate] {
                if (vibrate) engine::Haptics::Impact(engine::Haptics::Strength::Light);
            });
    }
    if (m_multiplierTextContainer) {
        // Positive positions move the strip up, bringing later labels into the window, until the
        // winning one stands at the middle. The strip's height is read here, so it must not be
        // rebuilt during the spin.
        const float end = m_multiplierTextContainer->rect().height - kStripEndOffset;
        engine::RectTransform* strip = m_multiplierTextContainer;
        m_lastTickRow = 0;
        UITweens::AnchorPositionY(strip, end, m_jackpotAnimDuration)
            .SetEase(Ease::InBack, 0.5f)
            .SetDelay(0.5f)
            .OnUpdate([this, strip] {
                // At 500 units of travel, 500 / 220 gives row 2. The opening backward dip of
                // InBack stays at row 0 or below and makes no sound, and several rows crossed in
                // one frame tick once.
                const int row = static_cast<int>(strip->anchoredPosition().y / kLabelHeight);
                if (row <= m_lastTickRow) return;
                m_lastTickRow = row;
                if (m_tickSound) m_tickSound->PlayOneShot(m_tickSound->clip);
            });
    }
    SpinSunBurst(600.f, 2.f * m_jackpotAnimDuration, false);
    m_isSpinning = true;
    // The extra 0.5 s equals the strip's delay above, so JackpotEnd runs when the strip comes to
    // rest. Change both together.
    StartCoroutine(EndAfter(m_jackpotAnimDuration + 0.5f));
    // The progress towards the jackpot is spent and saved when the pull starts, so closing during
    // the spin does not give it back.
    ApplicationManager::datas().SetJackpotProgression(0);
    ApplicationManager::SaveGameDatas();
    // Blocks another pull in this showing, and tells the end-of-game panel on closing that the
    // multiplier was played for.
    m_hasPlayedJackpot = true;
}

engine::Routine JackpotPopup::EndAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    JackpotEnd();
}

// Shows the result once the strip is at rest: flash, burst, badge, multiplied coins and the
// collect button. Setting m_isWon is what lets OnCollectClick act.
void JackpotPopup::JackpotEnd() {
    m_isSpinning = false;
    m_isWon = true;
    if (m_endJackpotImage) {
        m_endJackpotImage->gameObject()->SetActive(true);
        // An earlier flash has faded the image to nothing, so its colour is restored before it
        // fades again.
        m_endJackpotImage->SetColor(m_endJackpotImageBaseColor);
        UITweens::Fade(m_endJackpotImage, 0.f, 0.5f).SetEase(Ease::OutCubic);
    }
    if (m_jackpotExplosion) m_jackpotExplosion->Play();
    if (m_jackpotParticles) m_jackpotParticles->Play();
    if (m_duringJackpotParticles) m_duringJackpotParticles->Stop();
    // Returns the bulbs from the pull's double speed to the idle pace.
    SetLights(nullptr, 1.f);
    if (m_jackpotContainer) {
        // The shake is killed before the rotation is reset; otherwise its next step would tilt the
        // machine again.
        engine::TweenManager::Instance().KillByTarget(m_jackpotContainer->transform());
        m_jackpotContainer->transform()->SetLocalRotation(0.f);
    }
    if (m_sunBurst) m_sunBurst->transform()->SetLocalScale({1.f, 1.f, 1.f});
    SpinSunBurst(1500.f, 100.f, true);
    if (m_finalMultiplierBadge) m_finalMultiplierBadge->SetActive(true);
    if (m_finalJackpotMultiplier) {
        engine::Transform* t = m_finalJackpotMultiplier->transform();
        Tween::Punch([t] { return t->localScale(); }, [t](engine::Vector3 v) { t->SetLocalScale(v); },
                     engine::Vector3{0.6f, 0.6f, 0.f}, 0.8f, 4, 1.f)
            .SetTarget(m_finalJackpotMultiplier);
    }
    if (m_gainText) {
        // A negative multiplier is raised to 0 first, since cast to an unsigned type it would
        // become a huge number.
        const auto multiplier = static_cast<uint64_t>(std::max(0, m_jackpotMultiplier));
        const uint64_t limit = std::numeric_limits<uint64_t>::max();
        // The division tests for overflow before multiplying, and an amount that would not fit
        // shows as the largest uint64_t. For example, 300 coins at x30 show 9000. This sets the
        // text only; m_lastEarnedCoins keeps its value.
        const uint64_t gain =
            multiplier != 0 && m_lastEarnedCoins > limit / multiplier ? limit : m_lastEarnedCoins * multiplier;
        m_gainText->SetText(std::to_string(gain));
        engine::Transform* t = m_gainText->transform();
        Tween::Punch([t] { return t->localScale(); }, [t](engine::Vector3 v) { t->SetLocalScale(v); },
                     engine::Vector3{1.f, 1.f, 1.f}, 1.f, 3, 1.f)
            .SetTarget(m_gainText);
    }
    if (m_collectButton) {
        m_collectButton->gameObject()->SetActive(true);
        m_collectButton->SetIsInteractable(true);
        engine::Transform* t = m_collectButton->transform();
        // The older sequence is killed before the punch because its callback is what creates the
        // punch.
        m_collectSequence.Kill();
        m_collectPunch.Kill();
        // The punch loops forever, so it runs as its own tween once the button has grown: nested in
        // the sequence it would play once.
        m_collectSequence = Sequence::Create();
        m_collectSequence.Append(UITweens::Scale(t, 1.f, 1.f).SetEase(Ease::InQuad)).AppendCallback([this, t] {
            m_collectPunch = Tween::Punch([t] { return t->localRotation(); }, [t](float v) { t->SetLocalRotation(v); },
                                          5.f, 2.f, 3, 0.5f)
                                 .SetDelay(1.f)
                                 .SetLoops(-1)
                                 .SetTarget(t);
        });
        m_collectSequence.SetTarget(this);
    }
    Game::UI::UISounds::PlayCongratulationSound();
}

// ---- collect and close ----

void JackpotPopup::OnCollectClick() {
    // Accepts one press, and only after JackpotEnd. The flag also keeps WatchRewardedVideo from
    // asking for a video while the panel shrinks.
    if (m_isCollecting || !m_isWon) return;
    m_isCollecting = true;
    if (m_collectButton) {
        // Again the sequence goes before the punch: whatever punch it has started is then ended by
        // the next line. The rotation is reset afterwards so the button is left upright.
        m_collectSequence.Kill(true);
        m_collectPunch.Kill(true);
        m_collectButton->transform()->SetLocalRotation(0.f);
        m_collectButton->gameObject()->SetActive(false);
    }
    if (m_panelContainer)
        UITweens::Scale(m_panelContainer->transform(), 0.f, 0.2f).SetEase(Ease::InSine).OnComplete([this] { Close(); });
    else
        Close();
    if (m_sunBurst) UITweens::Scale(m_sunBurst->transform(), 0.f, 0.2f).SetEase(Ease::InSine);
}

// Returns every animated part to the pose OnEnable and LaunchJackpot start from. Each one has its
// tweens killed first and its values set second, because a killed tween leaves its target halfway
// and a live one would overwrite the reset. The result is reported near the end, then the base
// class closes.
void JackpotPopup::OnClose() {
    // A video still playing may yet be watched to its end: its reward is then reported, not played.
    m_videoAbandoned = m_videoPending;
    m_videoPending = false;
    m_isSpinning = false;
    if (m_multiplierTextContainer) {
        engine::TweenManager::Instance().KillByTarget(m_multiplierTextContainer);
        m_multiplierTextContainer->gameObject()->SetActive(false);
    }
    if (m_endJackpotImage) {
        engine::TweenManager::Instance().KillByTarget(m_endJackpotImage);
        m_endJackpotImage->SetColor(m_endJackpotImageBaseColor);
        m_endJackpotImage->gameObject()->SetActive(false);
    }
    if (m_finalJackpotMultiplier) {
        KillTweensOf(m_finalJackpotMultiplier);
        m_finalJackpotMultiplier->transform()->SetLocalScale({1.f, 1.f, 1.f});
    }
    if (m_gainText) {
        KillTweensOf(m_gainText);
        m_gainText->transform()->SetLocalScale({1.f, 1.f, 1.f});
    }
    if (m_jackpotButton) {
        // Completing first settles the button's tweens at their ends; the kill removes those that
        // cannot complete, such as endless ones.
        engine::TweenManager::Instance().CompleteByTarget(m_jackpotButton->transform());
        engine::TweenManager::Instance().KillByTarget(m_jackpotButton->transform());
        m_jackpotButton->transform()->SetLocalScale({1.f, 1.f, 1.f});
    }
    StopLights();
    m_leverSequence.Kill();
    if (m_jackpotStick) {
        engine::Vector3 s = m_jackpotStick->transform()->localScale();
        // A pull cut short can leave the stick flattened or upside down; only its height is
        // restored, since only that was animated.
        m_jackpotStick->transform()->SetLocalScale({s.x, 1.f, s.z});
    }
    if (m_jackpotBall) m_jackpotBall->SetAnchoredPosition({m_jackpotBall->anchoredPosition().x, m_knobRestY});
    if (m_jackpotContainer) {
        engine::TweenManager::Instance().KillByTarget(m_jackpotContainer->transform());
        m_jackpotContainer->transform()->SetLocalRotation(0.f);
    }
    if (m_collectButton) {
        m_collectSequence.Kill();
        m_collectPunch.Kill();
        KillTweensOf(m_collectButton);
        m_collectButton->gameObject()->SetActive(false);
        m_collectButton->transform()->SetLocalScale({0.f, 0.f, 0.f});
        // The punch may have been stopped in mid swing, so the button is set upright for its next
        // appearance.
        m_collectButton->transform()->SetLocalRotation(0.f);
    }
    m_sunTween.Kill();
    if (m_sunBurst) {
        KillTweensOf(m_sunBurst);
        m_sunBurst->transform()->SetLocalRotation(0.f);
        m_sunBurst->transform()->SetLocalScale({0.f, 0.f, 0.f});
    }
    if (m_panelContainer) {
        KillTweensOf(m_panelContainer);
        m_panelContainer->transform()->SetLocalScale({0.f, 0.f, 0.f});
    }
    for (RewardBurst* b : {m_jackpotParticles, m_duringJackpotParticles, m_jackpotExplosion})
        if (b) b->Stop();
    // The multiplier is drawn as soon as the popup opens, so it is passed even when the lever was
    // never pulled; the second argument tells the two cases apart.
    if (UIManager && UIManager->HasPanel(typeid(EndGamePanel)))
        UIManager->GetPanel<EndGamePanel>()->OnCloseJackpotPopup(m_jackpotMultiplier, m_hasPlayedJackpot);
    AClosablePopup::OnClose();
}

// Supplies an amount to display: 300 coins.
void JackpotPopup::ShowSample() { SetLastEarnedCoin(300); }

// ---- layout ----

JackpotPopup* JackpotPopup::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UIFactory::Fill("JackpotPopup", parent);
    UIFactory::Veil(root, engine::Color(0.05f, 0.06f, 0.16f, 0.85f));
    auto* popup = root->gameObject()->AddComponent<JackpotPopup>();

    popup->m_sunBurst = UIFactory::Node("SunBurst", root, {0.5f, 0.5f}, {0.f, 170.f}, {1500.f, 1500.f});
    UIFactory::Picture(popup->m_sunBurst, "fx_sunburst", engine::Color(1.f, 0.85f, 0.4f, 0.5f))->raycastTarget = false;

    // Stretched over most of the screen's height, so the strip's labels keep their authored size.
    engine::RectTransform* panel = engine::RectTransform::Create("Panel", root);
    // The panel takes 92 % of the root's height through its anchors. With both offsets at 0 its
    // size delta is 0, so BuildStrip's factor comes out as 1.
    panel->SetAnchors({0.f, 0.04f}, {1.f, 0.96f});
    panel->SetOffsetMin({0.f, 0.f});
    panel->SetOffsetMax({0.f, 0.f});
    popup->m_panelContainer = panel;

    engine::RectTransform* title = UIFactory::Node("Title", panel, {0.5f, 0.5f}, {0.f, 790.f}, {760.f, 180.f});
    UIFactory::Picture(title, "ui_popup_header");
    engine::RectTransform* titleText = UIFactory::Fill("Text", title);
    titleText->SetOffsetMin({110.f, 40.f});
    titleText->SetOffsetMax({-110.f, -20.f});
    UIFactory::Label(titleText, "Jackpot!", 64, engine::Color::white())->resizeTextForBestFit = true;

    engine::RectTransform* body = UIFactory::Node("Machine", panel, {0.5f, 0.5f}, {-30.f, 150.f}, {820.f, 1080.f});
    UIFactory::Picture(body, "ui_jackpot_body");
    popup->m_jackpotContainer = body;

    engine::RectTransform* window = UIFactory::Node("Window", body, {0.5f, 0.5f}, {0.f, 130.f}, {600.f, kWindowHeight});
    UIFactory::Picture(window, "ui_jackpot_window");
    engine::RectTransform* clip = UIFactory::Fill("Reel", window, 12.f);
    // Clips the strip to the reel, which hides the labels waiting below and those already passed.
    clip->gameObject()->AddComponent<engine::RectMask2D>();
    engine::RectTransform* strip = engine::RectTransform::Create("Strip", clip);
    // Anchored and pivoted at the top edge, the strip shows its first labels at position 0 and
    // scrolls to later ones as y grows.
    strip->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    strip->SetPivot({0.5f, 1.f});
    strip->SetSizeDelta({0.f, kLabelHeight * kLabelCount});
    strip->SetAnchoredPosition({0.f, 0.f});
    auto* layout = strip->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->childControlHeight = true;
    // Without forced expansion the labels keep their preferred heights and leave the bottom
    // padding empty, as the strip's end position requires.
    layout->childForceExpandHeight = false;
    layout->childControlWidth = true;
    layout->childForceExpandWidth = true;
    popup->m_multiplierTextContainer = strip;
    engine::RectTransform* glass = UIFactory::Fill("Glass", window, 12.f);
    UIFactory::Picture(glass, "ui_jackpot_glass")->raycastTarget = false;
    popup->m_endJackpotImage = UIFactory::Picture(UIFactory::Fill("Flash", window, 8.f), "ui_jackpot_window",
                                                  engine::Color(1.f, 1.f, 0.92f, 0.95f));
    popup->m_endJackpotImage->raycastTarget = false;

    // The template of one label: its height and type size are the strip's.
    engine::RectTransform* templateRect = UIFactory::Node("MultiplierTemplate", root, {0.5f, 0.5f}, {0.f, 0.f}, {580.f, kLabelHeight});
    auto* labelTemplate = templateRect->gameObject()->AddComponent<MultiplierText>();
    labelTemplate->m_layoutElement = templateRect->gameObject()->AddComponent<engine::LayoutElement>();
    labelTemplate->m_layoutElement->SetPreferredHeight(kLabelHeight);
    labelTemplate->m_text = UIFactory::Label(templateRect, "x1", 130, engine::Color::white());
    templateRect->gameObject()->SetActive(false);
    popup->m_multiplierTemplate = labelTemplate;

    // Bulbs down both sides of the machine.
    for (int side = 0; side < 2; ++side) {
        // Bulbs stand 140 apart from 420 down to -420. The order in which they are pushed is the
        // index SetLights gives them, so it sets the direction of the chase.
        for (int k = 0; k < 7; ++k) {
            const float x = side == 0 ? -372.f : 372.f;
            engine::RectTransform* bulb = UIFactory::Node("Light", body, {0.5f, 0.5f}, {x, 420.f - 140.f * k}, {58.f, 58.f});
            UIFactory::Picture(bulb, "ui_jackpot_light")->raycastTarget = false;
            auto* animator = bulb->gameObject()->AddComponent<engine::Animator>();
            animator->keepAnimatorStateOnDisable = true;
            animator->SetController(LightController());
            (side == 0 ? popup->m_leftLightsAnim : popup->m_rightLightsAnim).push_back(animator);
        }
    }

    engine::RectTransform* gain = UIFactory::Node("Gain", body, {0.5f, 0.5f}, {0.f, -330.f}, {600.f, 160.f});
    UIFactory::Picture(gain, "ui_panel_dark", engine::Color(0.45f, 0.1f, 0.16f, 1.f));
    engine::RectTransform* coin = UIFactory::Node("Coin", gain, {0.f, 0.5f}, {90.f, 0.f}, {100.f, 100.f});
    UIFactory::Picture(coin, "ui_icon_coin")->preserveAspect = true;
    engine::RectTransform* gainText = UIFactory::Fill("Amount", gain);
    gainText->SetOffsetMin({150.f, 10.f});
    gainText->SetOffsetMax({-30.f, -10.f});
    popup->m_gainText = UIFactory::Label(gainText, "0", 84, UIFactory::kCoin);
    popup->m_gainText->resizeTextForBestFit = true;

    engine::RectTransform* badge = UIFactory::Node("Won", body, {0.5f, 0.5f}, {290.f, 440.f}, {230.f, 230.f});
    UIFactory::Picture(badge, "ui_badge")->raycastTarget = false;
    popup->m_finalJackpotMultiplier = UIFactory::Label(UIFactory::Fill("Text", badge, 30.f), "x10", 72, engine::Color::white());
    popup->m_finalJackpotMultiplier->resizeTextForBestFit = true;
    popup->m_finalMultiplierBadge = badge->gameObject();

    // The lever: its stick turns down about its foot and the knob travels from its top to below.
    engine::RectTransform* lever = UIFactory::Node("Lever", panel, {0.5f, 0.5f}, {430.f, 240.f}, {90.f, 130.f});
    UIFactory::Picture(lever, "ui_slot_plate", engine::Color(0.55f, 0.15f, 0.2f, 1.f));
    popup->m_jackpotStick = UIFactory::Node("Stick", lever, {0.5f, 0.5f}, {0.f, 0.f}, {44.f, 300.f});
    // The pivot at the foot makes the height scale of -1 swing the stick downwards instead of
    // squashing it about its middle.
    popup->m_jackpotStick->SetPivot({0.5f, 0.f});
    UIFactory::Picture(popup->m_jackpotStick, "ui_jackpot_stick")->raycastTarget = false;
    popup->m_jackpotStick->transform()->SetAsFirstSibling();
    // Resting 46 above its rail, the knob ends 12 times as far below it: the foot's mirror image.
    engine::RectTransform* rail = UIFactory::Node("Rail", lever, {0.5f, 0.5f}, {0.f, 253.85f}, {1.f, 1.f});
    popup->m_jackpotBall = UIFactory::Node("Knob", rail, {0.5f, 0.5f}, {0.f, 46.15f}, {120.f, 120.f});
    UIFactory::Picture(popup->m_jackpotBall, "ui_jackpot_knob")->raycastTarget = false;

    // Three bursts share the work: sparkles loop while the machine is idle, coins loop during the
    // spin, and the explosion is played once at the end.
    popup->m_jackpotParticles = RewardBurst::Create(panel, "Sparkles", {-30.f, 150.f}, "particle_sparkle", 4);
    popup->m_jackpotParticles->looping = true;
    popup->m_jackpotParticles->emissionRate = 5.f;
    popup->m_jackpotParticles->speed = 420.f;
    popup->m_jackpotParticles->lifetime = 1.6f;
    popup->m_jackpotParticles->gravity = {0.f, 0.f};
    popup->m_jackpotParticles->color = engine::Color(1.f, 0.95f, 0.7f, 0.9f);
    popup->m_duringJackpotParticles = RewardBurst::Create(panel, "Coins", {-30.f, 150.f}, "particle_coin", 6);
    popup->m_duringJackpotParticles->looping = true;
    popup->m_duringJackpotParticles->emissionRate = 18.f;
    popup->m_duringJackpotParticles->speed = 1100.f;
    popup->m_duringJackpotParticles->lifetime = 1.1f;
    popup->m_jackpotExplosion = RewardBurst::Create(panel, "Explosion", {-30.f, 280.f}, "particle_star", 40);
    popup->m_jackpotExplosion->speed = 1500.f;
    popup->m_jackpotExplosion->size = 70.f;
    popup->m_jackpotExplosion->color = UIFactory::kCoin;

    // Gives each clip its own source on a child of the popup, so the lever sound and the ticks do
    // not share a source.
    auto sound = [root](const char* clip) {
        auto* source = engine::GameObject::Create(clip, root->gameObject())->AddComponent<engine::AudioSource>();
        source->clip = engine::AudioClip::Load(clip);
        return source;
    };
    popup->m_leverSound = sound("jackpot_lever");
    popup->m_tickSound = sound("wheel_tick");

    popup->m_jackpotButton = UIFactory::Button(panel, "Jackpot", "Pull the lever", UIFactory::ButtonStyle::Primary,
                                               {0.5f, 0.5f}, {0.f, -580.f}, {700.f, 210.f}, "ui_icon_play_video");
    popup->m_jackpotButton->m_isBouncing = true;
    // Sits in the same place as the lever button, which has shrunk to nothing by the time
    // JackpotEnd shows this one.
    popup->m_collectButton = UIFactory::Button(panel, "Collect", "Collect", UIFactory::ButtonStyle::Primary,
                                               {0.5f, 0.5f}, {0.f, -580.f}, {600.f, 210.f}, "ui_icon_coin");
    popup->m_collectButton->gameObject()->SetActive(false);
    popup->m_closeButton = UIFactory::Button(panel, "Close", "", UIFactory::ButtonStyle::Round, {0.5f, 0.5f},
                                             {450.f, 790.f}, {150.f, 150.f}, "ui_icon_close");
    // Left inactive, so the work in OnEnable is done when the popup is shown.
    root->gameObject()->SetActive(false);
    return popup;
}

}  // namespace Game::Scene::MainScene::UI
