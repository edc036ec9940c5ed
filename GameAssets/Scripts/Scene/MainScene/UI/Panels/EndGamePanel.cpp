/*
 * Shows the result of a finished round and pays its coins. Being enabled clears the round's state,
 * slides the body in and advances the jackpot gauge; SetScore must come after that, because
 * enabling zeroes m_coinGain and the hole multiplier. The coins are then taken plainly, tripled by
 * a rewarded video or multiplied by the jackpot. These ways meet in OnCollectCoins, which
 * m_collected lets through once per round. FollowUp then opens an unlock popup if the scene's
 * flags ask for one, and OnResetGame asks the scene for the next round. Numbered video requests
 * tie late answers to the round that asked.
 */
#include "Scene/MainScene/UI/Panels/EndGamePanel.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <limits>

#include "AnalyticsManager.h"
#include "ApplicationManager.h"
#include "Game/FeedbackManager.h"
#include "Helpers/MathHelper.h"
#include "Scene/MainScene/MainSceneManager.h"
#include "Scene/MainScene/UI/MainSceneUIManager.h"
#include "Scene/MainScene/UI/Popup/CharacterUnlockPopup.h"
#include "Scene/MainScene/UI/Popup/Jackpot/JackpotPopup.h"
#include "Scene/MainScene/UI/Popup/NewWorldPopup.h"
#include "Types/MissionType.h"
#include "UI/AUIPopup.h"
#include "UI/PushButton.h"
#include "UI/UICurrencyUpdater.h"
#include "UI/UIFactory.h"
#include "UI/UISounds.h"
#include "engine/core/GameObject.h"
#include "engine/render/Assets.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

namespace Game::Scene::MainScene::UI {

using engine::Color;
using engine::Ease;
using engine::RectTransform;
using engine::Tween;
using engine::UITweens;
using engine::Vector2;
using engine::Vector3;
using Game::UI::UIFactory;
using Game::UI::UIParticles;
using HoleScores = GameManager::HoleScores;
using ElementType = WorldElement::WorldElementType;

namespace {

// Shared by the opening slide and by Close, which also returns it as the time the closing takes.
constexpr float kSlideSeconds = 0.5f;
constexpr int kTripleMultiplier = 3;
// The two ball ids that light the golden mark in SetScore. They change only the picture and its
// particles there, not the amount.
constexpr int kGoldenBallId = 1;
constexpr int kGoldenModifierBallId = 4;
constexpr Color kVeil{0.05f, 0.06f, 0.16f, 0.55f};
constexpr Color kMultiplierColor{1.f, 0.45f, 0.18f, 1.f};
constexpr Color kJackpotInk{0.48f, 0.2f, 0.f, 1.f};
constexpr Color kUnlockInk{0.41f, 0.27f, 0.72f, 1.f};  // an unlock's headline stands out

struct HoleLook {
    const char* headline;
    // Index into m_birdImages, so it must stay in step with the order in which Create fills that
    // list.
    int badge;
};
// By hole score 1..6: the headline and the badge sprite.
constexpr HoleLook kHoleLooks[] = {
    {"You scored a Free throw !", 0},  {"You scored a Downtown shot !", 1}, {"You scored a Swish shot !", 2},
    {"You scored a U.F.O shot !", 0},  {"You scored a cloud shot !", 1},    {"You scored an asteroid shot !", 2},
};

// The badge of a round without a hole: where the ball stopped, on a tint of its own.
const char* LandingIcon(ElementType type) {
    switch (type) {
        case ElementType::Water: return "ui_result_water";
        case ElementType::Obstacle: return "ui_result_obstacle";
        case ElementType::Playground: return "ui_result_green";
        case ElementType::Fair: return "ui_result_ground";
        default: return "ui_result_ball";
    }
}

// Fair has no case here and shares the default tint with unlisted types, although LandingIcon
// gives it a picture of its own.
Color LandingTint(ElementType type) {
    switch (type) {
        case ElementType::Water: return {0.31f, 0.68f, 0.96f, 1.f};
        case ElementType::Obstacle: return {0.62f, 0.60f, 0.70f, 1.f};
        case ElementType::Playground: return {0.42f, 0.84f, 0.45f, 1.f};
        default: return {0.56f, 0.78f, 0.38f, 1.f};
    }
}

// Unsigned multiplication wraps, so the limit is tested by division beforehand. With a multiplier
// of 3, a value above 6148914691236517205 returns the largest uint64_t instead of a small wrapped
// number. The zero test keeps the division legal.
uint64_t SaturatingMultiply(uint64_t value, uint64_t multiplier) {
    if (multiplier != 0 && value > std::numeric_limits<uint64_t>::max() / multiplier)
        return std::numeric_limits<uint64_t>::max();
    return value * multiplier;
}

// The player's vibration setting lives in the application's datas, so nothing is felt before the
// application is initialized.
void Haptic(engine::Haptics::Strength strength) {
    if (ApplicationManager::isInitialized() && ApplicationManager::datas().isVibrationActive())
        engine::Haptics::Impact(strength);
}

// The rewarded-video funnel of the triple offer.
void SendRewardedEvent(const char* step) {
    // The step ends the event id: "start" gives "ads:rewarded:triple_collect:start". The steps
    // sent are "start" at the click, "fail" on a failure and "end" on a reward.
    AnalyticsManager::NewDesignEvent(std::string("ads:rewarded:triple_collect:") + step, false, false, true, false);
}

// Shared by the current round's reward and by one that arrives a round late, so both are counted
// alike.
void SendRewardEvents() {
    SendRewardedEvent("end");
    AnalyticsManager::NewDesignEvent("rewarded_shown", false, true, false, false);
    AnalyticsManager::NewDesignEvent("rewarded_triple", false, true, false, false);
    AnalyticsManager::NewDesignEvent("rewarded_shown", "source", std::string("rewarded_triple"), false);
}

}  // namespace

// ---- Lifecycle ------------------------------------------------------------------------------

MainSceneManager* EndGamePanel::Scene() const {
    // Null when the panel has no manager or one of another type. Callers have to test the result.
    auto* ui = dynamic_cast<MainSceneUIManager*>(UIManager);
    return ui ? ui->sceneManager() : nullptr;
}

// Wires the panel once: it hides the jackpot button, subscribes to the unlock popups and the three
// buttons, and draws the gauge from the stored progression. A feedback manager that is already set
// is kept.
void EndGamePanel::Awake() {
    AUIPanel::Awake();
    if (m_jackpotButton) SetShown(m_jackpotButton, false);
    if (!feedback)
        if (MainSceneManager* scene = Scene(); scene && scene->m_gameManager) feedback = scene->m_gameManager->feedback;
    if (UIManager) {
        // The unlock popups end the round when they close after a collection.
        for (const std::type_info* type : {&typeid(CharacterUnlockPopup), &typeid(NewWorldPopup)}) {
            if (!UIManager->HasPopup(*type)) continue;
            // GetPopup needs its type at compile time, while the loop only holds a type_info, so
            // the type is mapped back here and both results meet as the base popup.
            Game::UI::AUIPopup* popup = type == &typeid(CharacterUnlockPopup)
                                            ? static_cast<Game::UI::AUIPopup*>(UIManager->GetPopup<CharacterUnlockPopup>())
                                            : UIManager->GetPopup<NewWorldPopup>();
            popup->onPopupClosed.Add(this, &EndGamePanel::OnOtherPopupClosed);
            // The instance id is kept beside the pointer because a popup may be destroyed before
            // this panel; OnDestroy checks the id before it touches the pointer.
            m_followUpPopups.emplace_back(popup, popup->GetInstanceID());
        }
    }
    if (m_collectCoinsButton) m_collectCoinsButton->onClick.Add(this, &EndGamePanel::OnCollectCoins);
    if (m_collectCoinsRewardButton) m_collectCoinsRewardButton->onClick.Add(this, &EndGamePanel::OnCollectRewardedClick);
    if (m_jackpotButton) m_jackpotButton->onClick.Add(this, &EndGamePanel::OnJackpotClick);
    if (ApplicationManager::isInitialized()) {
        const int games = ApplicationManager::config().game.gamesForJackpot;
        const int progression = ApplicationManager::datas().jackpotProgression();
        // A gauge stored full has to be recognised here, since UpdateJackpotProgression raises
        // this flag only in the round that fills it. Without a positive number of games there is
        // no jackpot, and the division below is skipped as well.
        m_isJackpotReady = games > 0 && progression >= games;
        SetGaugeFill(games > 0 ? static_cast<float>(progression) / static_cast<float>(games) : 0.f);
    }
}

// Tweens go first, because their setters and completions hold this panel and its components. The
// subscriptions are then undone, so that no popup or button calls back into a destroyed panel.
void EndGamePanel::OnDestroy() {
    KillTweens();
    for (auto [popup, id] : m_followUpPopups)
        if (engine::Object::IsAlive(id)) popup->onPopupClosed.Remove(this, &EndGamePanel::OnOtherPopupClosed);
    m_followUpPopups.clear();
    for (Game::UI::PushButton* button : {m_collectCoinsButton, m_collectCoinsRewardButton, m_jackpotButton})
        if (button) button->onClick.RemoveOwner(this);
    AUIPanel::OnDestroy();
}

// Measures the resting height once and then parks the body one body height below zero. Measuring
// again would take the parked position for the resting one. For the body that Create lays out, the
// two values are 740 and -1480. Both OnEnable and Close call this, as either may come first.
// Without a container the flag stays down and a later call can still measure.
void EndGamePanel::FirstRun() {
    if (m_firstRunDone || !m_panelContainer) return;
    m_firstRunDone = true;
    m_endPanelContainerBaseYPosition = m_panelContainer->anchoredPosition().y;
    m_endPanelContainerScreenYDelta = -m_panelContainer->rect().height;
    m_panelContainer->SetAnchoredPosition({m_panelContainer->anchoredPosition().x, m_endPanelContainerScreenYDelta});
}

engine::Routine EndGamePanel::ResizeTextsAfterFirstFrame() {
    co_await engine::EndOfFrame{};
    for (const Game::Helpers::TextResizer& resizer : m_textToResize) resizer.Resize();
}

// Starts a round on the panel. The order matters: an unanswered video of the last round is noted
// before the flags and m_coinGain it depends on are cleared, and the triple offer is set before
// the gauge, which may withdraw it.
void EndGamePanel::OnEnable() {
    if (!m_textsResized) {
        m_textsResized = true;
        StartCoroutine(ResizeTextsAfterFirstFrame());
    }
    FirstRun();
    // The last round's coins were collected while its video had not yet answered. Its request
    // number and amount are kept so that a reward can still be paid. If that was request 4,
    // m_lateTripleRequest becomes 4 and m_videoRequest moves on to 5, which is how the callback
    // tells the two rounds apart. One such request is held; a later one replaces it.
    if (m_waitingForVideo && m_collected && !m_rewardedVideoRewarded) {
        m_lateTripleRequest = m_videoRequest;
        m_lateTripleCoins = m_coinGain;
    }
    m_collected = false;
    m_multiplying = false;
    m_waitingForVideo = false;
    m_waitingForFollowUp = false;
    m_resetRequested = false;
    m_rewardedVideoRewarded = false;
    // Neutral values until SetScore supplies the round's own. Collecting before that would pay 0.
    m_holeScoreMultiplier = 1;
    m_coinGain = 0;
    ++m_videoRequest;  // an answer to an earlier round's request is not for this one

    // 1. Slide in from below; the unlock confetti once it has arrived.
    if (m_panelContainer) {
        // A closing slide may still be running on the same body and would pull against the new
        // one.
        engine::TweenManager::Instance().KillByTarget(m_panelContainer);
        m_panelContainer->SetAnchoredPosition({m_panelContainer->anchoredPosition().x, m_endPanelContainerScreenYDelta});
        m_slideTween = UITweens::AnchorPositionY(m_panelContainer, m_endPanelContainerBaseYPosition, kSlideSeconds)
                           .SetEase(Ease::OutBack)
                           .OnComplete([this] {
                               // The flags are read when the slide ends, not when it starts, so an
                               // unlock that SetScore finds after this method has returned still
                               // gets its confetti.
                               MainSceneManager* scene = Scene();
                               if (scene && (scene->characterUnlocked || scene->newWorldUnlocked) && m_characterUnlockParticles)
                                   m_characterUnlockParticles->Play();
                           });
    }
    if (m_veil) {
        m_veil->SetAlpha(0.f);
        UITweens::Fade(m_veil, kVeil.a, 0.3f);
    }
    // 2. Decoration.
    if (m_jackpotButtonParticles) m_jackpotButtonParticles->Stop();
    if (m_topSunBurst) {
        engine::Transform* sun = m_topSunBurst->transform();
        // A relative turn of 6000 in 300 seconds is a steady 20 a second, repeated without end.
        // The tween is tagged with its transform because OnDisable has to kill it; otherwise the
        // next showing would add a second spin on top.
        Tween::To([sun] { return sun->localRotation(); }, [sun](float z) { sun->SetLocalRotation(z); }, 6000.f, 300.f)
            .SetRelative()
            .SetEase(Ease::Linear)
            .SetLoops(-1)
            .SetTarget(sun);
    }
    if (m_topParticles) m_topParticles->Play();
    // 3. The choice.
    SetShown(m_holeMultiplierText, false);
    if (m_stamp) SetShown(m_stamp, false);
    if (m_collectCoinsButton) m_collectCoinsButton->SetIsInteractable(true);
    // Has to come before the gauge update, which hides the offer again in a round with a ready
    // jackpot.
    ShowTriple(ApplicationManager::canWatchRewardedVideo());
    // 4. The jackpot gauge.
    UpdateJackpotProgression();
    // 5.
    Game::UI::UISounds::PlayEndGameSound();
}

void EndGamePanel::OnDisable() {
    // The spin loops endlessly, so it is killed rather than completed, and the rotation returns to
    // 0 for the next showing.
    if (m_topSunBurst) {
        engine::TweenManager::Instance().KillByTarget(m_topSunBurst->transform());
        m_topSunBurst->transform()->SetLocalRotation(0.f);
    }
    if (m_topParticles) m_topParticles->Stop();
    // A gauge still filling ends full, so the next showing starts from the stored progression.
    m_fillTween.Complete(false);
    m_barScaleTween.Complete(false);
}

// Called from OnDestroy. Tweens are found by target, and this panel uses two kinds: fades and the
// body's slide target the component, while scalings target its transform. Both are therefore
// killed for each entry. A component that gains a tween must be added here.
void EndGamePanel::KillTweens() {
    auto& tweens = engine::TweenManager::Instance();
    for (engine::Component* c : std::initializer_list<engine::Component*>{m_panelContainer, m_holeMultiplierText, m_stamp,
                                                                           m_jackpotFillBar, m_veil, m_jackpotButton}) {
        if (!c) continue;
        tweens.KillByTarget(c);
        tweens.KillByTarget(c->transform());
    }
    if (m_jackpotFillBarParticlesContainer) tweens.KillByTarget(m_jackpotFillBarParticlesContainer->transform());
    if (m_topSunBurst) tweens.KillByTarget(m_topSunBurst->transform());
}

void EndGamePanel::SetShown(engine::Component* component, bool shown) {
    // A null component is accepted, which lets callers pass optional parts unchecked. SetActive is
    // called only on a real change, so repeated calls do not switch the object again.
    if (component && component->gameObject()->activeSelf() != shown) component->gameObject()->SetActive(shown);
}

void EndGamePanel::ShowTriple(bool shown) {
    if (!m_collectCoinsRewardButton) return;
    // Collect keeps its place whether the offer above it shows or not, so a tap aimed at it
    // never lands between the buttons.
    SetShown(m_collectCoinsRewardButton, shown);
    // Showing and pressing are separate: a visible offer stays disabled while no video can be
    // watched.
    m_collectCoinsRewardButton->SetIsInteractable(shown && ApplicationManager::canWatchRewardedVideo());
}

void EndGamePanel::SetChoiceInteractable(bool collect, bool triple, bool jackpot) {
    if (m_collectCoinsButton) m_collectCoinsButton->SetIsInteractable(collect);
    if (m_collectCoinsRewardButton) m_collectCoinsRewardButton->SetIsInteractable(triple);
    if (m_jackpotButton) m_jackpotButton->SetIsInteractable(jackpot);
}

bool EndGamePanel::isAnimating() const {
    // m_multiplying also covers the second between the stamp's landing and the automatic
    // collection, when no slide, label or stamp tween needs to be running. The gauge's own filling
    // is not counted.
    return m_slideTween.IsActive() || m_labelTween.IsActive() || m_stampTween.IsActive() || m_multiplying ||
           (m_coinGainText && m_coinGainText->isCounting());
}

// ---- The jackpot gauge ------------------------------------------------------------------------

void EndGamePanel::SetGaugeFill(float fill) {
    // A stored count may exceed the configured number of games: 12 of 10 would give 1.2 and is
    // drawn as 1. The particle container is scaled from its left edge, so its right edge marks the
    // end of the filled part.
    fill = std::clamp(fill, 0.f, 1.f);
    SetBarFill(fill);
    if (m_jackpotFillBarParticlesContainer) m_jackpotFillBarParticlesContainer->transform()->SetLocalScale({fill, 1.f, 1.f});
}

// The bar is drawn whole and masked to its filled part, so its rounded end keeps its shape.
void EndGamePanel::SetBarFill(float fill) {
    // The fill amount is kept in step with the mask because the gauge tween reads its starting
    // value from it.
    if (m_jackpotFillBar) m_jackpotFillBar->SetFillAmount(fill);
    if (m_jackpotFillMask) m_jackpotFillMask->SetAnchorMax({fill, 1.f});
}

// Counts this showing as a round and animates the gauge from the old count to the new one. With 10
// games and 3 stored, it writes "3 / 10", sets the bar to 0.3, stores 4, fills to 0.4 and then
// writes "4 / 10". With 9 stored, the count reaches 10, the triple offer gives way, and the
// jackpot button appears once the bar has filled.
void EndGamePanel::UpdateJackpotProgression() {
    if (!ApplicationManager::isInitialized()) return;
    GameDatas& datas = ApplicationManager::datas();
    const int games = ApplicationManager::config().game.gamesForJackpot;
    if (games <= 0) return;  // no gauge without a number of rounds to fill it
    const float g = static_cast<float>(games);
    // The jackpot was earned earlier and not yet played, so its button appears without waiting for
    // a fill.
    if (m_isJackpotReady) {
        ShowTriple(false);
        UnlockJackpotButton();
    }
    int progression = datas.jackpotProgression();
    if (m_jackpotCountText) m_jackpotCountText->SetText(std::to_string(std::min(progression, games)) + " / " + std::to_string(games));
    if (progression >= games) return;  // full until the jackpot is played
    SetGaugeFill(static_cast<float>(progression) / g);
    // Stored before the bar moves, so the round counts even if the panel is hidden or collected
    // halfway through the animation.
    datas.SetJackpotProgression(++progression);
    // Equality is enough: a full gauge has already returned above and the count grows by one.
    if (progression == games) {
        m_isJackpotReady = true;
        ShowTriple(false);
    }
    StartCoroutine(SparkleGaugeAtEndOfFrame());
    const float fill = static_cast<float>(progression) / g;
    if (m_jackpotFillBarParticlesContainer) {
        engine::Transform* bar = m_jackpotFillBarParticlesContainer->transform();
        // Same target value, length, ease and delay as the bar's tween below, so the sparkle
        // riding on this container stays at the bar's edge. Change both together.
        m_barScaleTween = Tween::To([bar] { return bar->localScale().x; }, [bar](float x) { bar->SetLocalScale({x, 1.f, 1.f}); },
                                    fill, 1.f)
                              .SetEase(Ease::InOutSine)
                              .SetDelay(0.2f)
                              .SetTarget(bar);
    }
    if (m_jackpotFillBar) {
        const std::string count = std::to_string(progression) + " / " + std::to_string(games);
        engine::Image* bar = m_jackpotFillBar;
        // The setter is SetBarFill, not SetGaugeFill, because the particle container already has
        // its own tween and would otherwise be written from two places.
        m_fillTween = Tween::To([bar] { return bar->fillAmount(); }, [this](float v) { SetBarFill(v); }, fill, 1.f)
                          .SetTarget(bar)
                          .SetEase(Ease::InOutSine)
                          .SetDelay(0.2f)
                          .OnComplete([this, count] {
                              if (m_jackpotCountText) m_jackpotCountText->SetText(count);
                              // Called after each completed fill; UnlockJackpotButton itself turns
                              // away the rounds in which the jackpot is not ready.
                              UnlockJackpotButton();
                          });
    }
}

engine::Routine EndGamePanel::SparkleGaugeAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    if (!m_jackpotFillBarParticles || !m_jackpotFillBarParticlesContainer) co_return;
    UIParticles* sparkle = UIParticles::Create("GaugeSparkle", m_jackpotFillBarParticlesContainer, *m_jackpotFillBarParticles);
    RectTransform* rect = sparkle->rectTransform();
    rect->SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
    // Placed at the container's full, unscaled width. The container's horizontal scale then
    // carries it along: at a width of 748 and a scale of 0.4 it sits 299.2 from the left.
    rect->SetAnchoredPosition({m_jackpotFillBarParticlesContainer->rect().width, 0.f});
    // Its sparks stay where they are born: none while the body still slides in.
    while (m_slideTween.IsActive()) co_await engine::NextFrame{};
    sparkle->Play();
    // The sparkle follows the gauge's edge while it fills, then goes away.
    co_await engine::WaitForSeconds{2.5f};
    engine::Object::Destroy(sparkle->gameObject());
}

void EndGamePanel::UnlockJackpotButton() {
    // Once the coins are collected or a stamp is running there is nothing left to play for, so a
    // fill that ends then does not bring up the button.
    if (!m_isJackpotReady || !m_jackpotButton || m_collected || m_multiplying) return;
    SetShown(m_jackpotButton, true);
    SetShown(m_jackpotTitle, false);  // the button names the gauge now
    engine::Transform* t = m_jackpotButton->transform();
    engine::TweenManager::Instance().KillByTarget(t);
    // The button grows from nothing. Any earlier scaling is killed just before, as two tweens on
    // one transform would overwrite each other.
    t->SetLocalScale({0.f, 0.f, 1.f});
    UITweens::Scale(t, 1.f, 0.3f).SetEase(Ease::InQuart);
    m_jackpotButton->SetIsInteractable(ApplicationManager::canWatchRewardedVideo());
    if (m_jackpotButtonParticles) m_jackpotButtonParticles->Play();
}

// ---- The round's result -----------------------------------------------------------------------

void EndGamePanel::SetScore(int score, int earnedCoins, int /*earnedDiamonds*/, HoleScores holeScore,
                            ElementType elementType) {
    // Fills in the result and checks the planet's goal. earnedCoins already includes the hole
    // multiplier; the multiplier found here only splits the amount for display.
    if (!ApplicationManager::isInitialized()) return;
    const GameConfig::GameSettings& game = ApplicationManager::config().game;
    GameDatas& datas = ApplicationManager::datas();
    m_holeScoreMultiplier = 1;
    const int world = datas.selectedWorldId();
    const int g = datas.GetWorldCurrentGoal(world);
    const auto& goals = game.characterUnlockDistance;
    const int last = static_cast<int>(goals.size()) - 1;
    // The goal index can run past the list, so it is clamped: with 4 distances, index 6 reads the
    // last one. An empty list gives infinity, which no finite score reaches, and keeps clamp from
    // being called with an upper bound of -1.
    const float goal = goals.empty() ? std::numeric_limits<float>::infinity()
                                     : goals[static_cast<size_t>(std::clamp(g, 0, last))];
    const std::string goalText = Helpers::MathHelper::ShortestDecimal(goal);
    const std::string worldText = std::to_string(world);

    // An unlock in an earlier round may have left the headline in its own color.
    if (m_endGameTooltipText) m_endGameTooltipText->SetColor(UIFactory::kInk);
    const int hole = static_cast<int>(holeScore);
    // The range test protects the lookup in kHoleLooks. A score outside 1 to 6 is presented as a
    // landing without a hole.
    if (holeScore != HoleScores::None && hole >= 1 && hole <= 6) {
        const HoleLook& look = kHoleLooks[hole - 1];
        SetShown(m_birdImage, true);
        SetShown(m_landingImage, false);
        if (m_endGameTooltipText) m_endGameTooltipText->SetText(look.headline);
        if (m_birdImage && look.badge < static_cast<int>(m_birdImages.size()))
            m_birdImage->SetSprite(m_birdImages[static_cast<size_t>(look.badge)]);
        const auto& multipliers = game.holescoreMultipliers;
        // Scores count from 1 and the list from 0, so score 3 reads entry 2. If the configured
        // list is too short, the multiplier stays at 1.
        if (hole - 1 < static_cast<int>(multipliers.size())) m_holeScoreMultiplier = multipliers[static_cast<size_t>(hole - 1)];
        AnimateHoleMutliplierText();
        // Goals are reached only by a scored hole. The index test stops the clamped last distance
        // from being earned again: with 4 goals, index 3 still counts and index 4 does not.
        if (static_cast<float>(score) >= goal && g <= last) {
            // Must run before the increment below, since CheckGoal reads the same goal index to
            // decide between a character and a planet.
            CheckGoal(score);
            AnalyticsManager::NewProgressionEvent(AnalyticsManager::ProgressionStatus::Complete, worldText, goalText, score);
            datas.IncrementWorldCurrentGoal(world);
        } else {
            AnalyticsManager::NewProgressionEvent(AnalyticsManager::ProgressionStatus::Fail, worldText, goalText, score);
        }
    } else {
        SetShown(m_birdImage, false);
        SetShown(m_landingImage, true);
        if (m_landingImage) m_landingImage->SetColor(LandingTint(elementType));
        if (m_landingIcon) m_landingIcon->SetSprite(engine::Assets::GetSprite(LandingIcon(elementType)));
        std::string headline;
        switch (elementType) {
            case ElementType::Fair: headline = "On the Ground !"; break;
            case ElementType::Water: {
                const auto& planets = ApplicationManager::assets().planets;
                // An index outside the planet list leaves the name empty instead of reading past
                // the end.
                const std::string water =
                    world >= 0 && world < static_cast<int>(planets.size()) ? planets[static_cast<size_t>(world)].waterName : "";
                headline = "In the " + water + " !";
                break;
            }
            case ElementType::Obstacle: headline = "On an Obstacle !"; break;
            case ElementType::Playground: headline = "On a Playground !"; break;
            default: break;  // keeps the headline it had
        }
        if (!headline.empty() && m_endGameTooltipText) m_endGameTooltipText->SetText(headline);
        AnalyticsManager::NewProgressionEvent(AnalyticsManager::ProgressionStatus::Fail, worldText, goalText, score);
    }

    const int ball = datas.selectedBallId();
    const bool golden = ball == kGoldenBallId || ball == kGoldenModifierBallId;
    SetShown(m_goldenBallMultiplierImage, golden);
    if (m_goldenBallParticles) {
        if (golden)
            m_goldenBallParticles->Play();
        else
            m_goldenBallParticles->Stop();
    }

    // A negative amount pays nothing (it would read as an enormous unsigned one).
    m_coinGain = earnedCoins > 0 ? static_cast<uint64_t>(earnedCoins) : 0;
    if (m_coinGainText) {
        // The counter first shows the amount before the hole multiplier: 300 coins at x3 start as
        // 100, and HoleCoinMultiplier counts up to 300. The division rounds down, but this affects
        // only the starting figure, as m_coinGain itself is what gets paid.
        const uint64_t shown = m_holeScoreMultiplier > 0 ? m_coinGain / static_cast<uint64_t>(m_holeScoreMultiplier) : 0;
        // With no duration and equal ends the figure stands still until the hole multiplier or the
        // stamp starts a count.
        m_coinGainText->animDuration = 0.f;
        m_coinGainText->UpdateValue(shown, shown);
        m_coinGainText->UpdateValue();
    }
}

// The planet's goal is reached: a character, or at its last goal the next planet.
void EndGamePanel::CheckGoal(int /*score*/) {
    // Leaves its outcome in the scene's flags, which the slide's completion reads for the confetti
    // and FollowUp reads for the popup. It also replaces the hole's headline.
    MainSceneManager* scene = Scene();
    GameDatas& datas = ApplicationManager::datas();
    const int g = datas.GetWorldCurrentGoal(datas.selectedWorldId());
    // Goals below this index unlock a character and the rest lead to a planet. Without a scene, 4
    // distances give 3: goals 0 to 2 are characters and goal 3 is the planet.
    const int maxCharacterUnlock = scene ? scene->GetMaxCharacterUnlock()
                                         : static_cast<int>(ApplicationManager::config().game.characterUnlockDistance.size()) - 1;
    if (g < maxCharacterUnlock) {
        // On a negative id the hole's headline stays and no flag is raised, yet SetScore still
        // moves on to the next goal.
        const int id = datas.UnlockRandomCharacter();
        if (id < 0) return;  // every character is already unlocked: nothing to announce
        if (scene) {
            scene->lastUnlockedCharacter = id;
            scene->UpdateMissionValue(static_cast<int>(Types::MissionType::unlock_characters), 1, true);
        }
        if (onCharacterUnlocked.HasHandlers()) onCharacterUnlocked.Invoke(id);
        static const char* const kObjectives[] = {"objective_1", "objective_2", "objective_3"};
        static const char* const kSocial[] = {"1st_objective", "2nd_objective", "3rd_objective"};
        const int count = datas.unlockedCharacterCount();
        // The count is read after the unlock, so 2 maps to the first name in both lists and 4 to
        // the third. Other counts send nothing and keep the index inside the arrays.
        if (count >= 2 && count <= 4) {
            AnalyticsManager::NewDesignEvent("progression", "objective", std::string(kObjectives[count - 2]), false);
            AnalyticsManager::NewDesignEvent(kSocial[count - 2], false, true, false, false);
        }
        if (m_endGameTooltipText) {
            m_endGameTooltipText->SetText("New Character Unlocked !");
            m_endGameTooltipText->SetColor(kUnlockInk);
        }
        if (scene) scene->characterUnlocked = true;
        return;
    }
    // On the last planet there is nothing further to open: the headline stays and FollowUp takes
    // its path without a popup.
    if (scene && !scene->IsLastPlanet()) {
        if (m_endGameTooltipText) {
            m_endGameTooltipText->SetText("New Planet Unlocked !");
            m_endGameTooltipText->SetColor(kUnlockInk);
        }
        scene->newWorldUnlocked = true;
    }
}

void EndGamePanel::AnimateHoleMutliplierText() {
    // Without a label there is no tween whose end could start the count, so it is started
    // directly.
    if (!m_holeMultiplierText) {
        HoleCoinMultiplier();
        return;
    }
    engine::Text* label = m_holeMultiplierText;
    label->SetText("x" + std::to_string(m_holeScoreMultiplier));
    SetShown(label, true);
    label->SetAlpha(0.f);
    engine::TweenManager::Instance().KillByTarget(label);
    engine::TweenManager::Instance().KillByTarget(label->transform());
    UITweens::Fade(label, 1.f, 0.2f).SetEase(Ease::InSine).SetDelay(0.4f);
    label->transform()->SetLocalScale({20.f, 20.f, 1.f});
    // The label drops from 20 times its size. It fades in from 0.4 to 0.6 seconds and shrinks from
    // 0.5 to 0.8, and the coins start counting as it lands. By then SetScore has set m_coinGain,
    // which the count reads.
    m_labelTween = UITweens::Scale(label->transform(), 1.f, 0.3f)
                       .SetEase(Ease::InSine)
                       .SetDelay(0.5f)
                       .OnComplete([this] { HoleCoinMultiplier(); });
}

void EndGamePanel::HoleCoinMultiplier() {
    Haptic(engine::Haptics::Strength::Light);
    // A stamp that already took over the counter keeps it.
    if (!m_coinGainText || m_multiplying) return;
    // The same starting figure that SetScore put on the counter, so the count goes on without a
    // jump.
    const uint64_t from = m_holeScoreMultiplier > 0 ? m_coinGain / static_cast<uint64_t>(m_holeScoreMultiplier) : 0;
    m_coinGainText->animDuration = 1.f;
    m_coinGainText->UpdateValue(from, m_coinGain);
    m_coinGainText->UpdateValue();
}

// ---- Taking the coins -------------------------------------------------------------------------

bool EndGamePanel::OnBackAction() {
    // A running stamp collects by itself a moment later.
    if (!m_multiplying) OnCollectCoins();
    return false;
}

void EndGamePanel::OnCollectCoins() {
    // The button, the back action and the automatic collection after a stamp all come through
    // here, so this test is what keeps two of them from paying the same coins.
    if (m_collected) return;  // the round's coins are paid once
    // The gauge ends first, with its callbacks: a gauge that has just filled still shows its
    // jackpot button, offered again next round.
    m_fillTween.Complete(true);
    m_barScaleTween.Complete(true);
    // Set only after the gauge has been completed, because UnlockJackpotButton refuses once this
    // is true.
    m_collected = true;
    m_multiplying = false;
    Game::UI::UISounds::PlayCoinGainSound();
    if (MainSceneManager* scene = Scene()) scene->AddCoins(m_coinGain);
    if (feedback) feedback->OnCollectCoinFeedback(static_cast<float>(m_coinGain));
    Haptic(engine::Haptics::Strength::Medium);
    SetChoiceInteractable(false, false, false);
    if (m_jackpotButtonParticles) m_jackpotButtonParticles->Stop();
    // Raised before the coroutine starts. While it is down, OnOtherPopupClosed ignores a closing
    // unlock popup, so one closed at another time does not end the round.
    m_waitingForFollowUp = true;
    StartCoroutine(FollowUp());
}

engine::Routine EndGamePanel::FollowUp() {
    // Ends the round in one of three ways: the character popup after 0.5 seconds, else the planet
    // popup after the same wait, else a plain pause of 1 second. A popup that opens takes over the
    // ending through its closing; one that cannot be opened falls through to the reset below.
    MainSceneManager* scene = Scene();
    if (scene && scene->characterUnlocked) {
        co_await engine::WaitForSeconds{0.5f};
        if (auto* popup = scene->TryOpenPopup<CharacterUnlockPopup>()) {
            popup->AnimateSlide(scene->lastUnlockedCharacter);
            co_return;  // its closing ends the round
        }
    } else if (scene && scene->newWorldUnlocked) {
        co_await engine::WaitForSeconds{0.5f};
        if (scene->TryOpenPopup<NewWorldPopup>()) co_return;
    } else {
        co_await engine::WaitForSeconds{1.f};
    }
    // No popup to wait for (none unlocked, or the scene has none of that kind).
    OnResetGame();
}

void EndGamePanel::OnOtherPopupClosed(Game::UI::AUIPopup*) {
    if (m_waitingForFollowUp) OnResetGame();
}

void EndGamePanel::OnResetGame() {
    if (m_resetRequested) return;  // the next round is asked for once
    // Stays set until OnEnable clears it for the next round, so a popup closing later cannot ask
    // for a second reset.
    m_resetRequested = true;
    m_waitingForFollowUp = false;
    if (MainSceneManager* scene = Scene()) scene->ResetGame();
}

float EndGamePanel::Close() {
    // The panel may be closed before it was ever enabled, and the off-screen position must be
    // known by then.
    FirstRun();
    if (m_panelContainer) {
        // Also drops an opening slide that is still running, together with its confetti.
        engine::TweenManager::Instance().KillByTarget(m_panelContainer);
        m_slideTween = UITweens::AnchorPositionY(m_panelContainer, m_endPanelContainerScreenYDelta, kSlideSeconds)
                           .SetEase(Ease::InBack);
    }
    if (m_veil) UITweens::Fade(m_veil, 0.f, kSlideSeconds);
    return kSlideSeconds;
}

// ---- Triple with a video ----------------------------------------------------------------------

void EndGamePanel::OnCollectRewardedClick() {
    // Starts the triple video. A click is ignored after collecting, during a stamp or while an
    // earlier video is still unanswered.
    if (m_collected || m_multiplying || m_waitingForVideo) return;
    MainSceneManager* scene = Scene();
    if (!scene || !ApplicationManager::canWatchRewardedVideo()) {
        // The visibility is passed back unchanged; the call only refreshes whether the button can
        // be pressed.
        ShowTriple(m_collectCoinsRewardButton && m_collectCoinsRewardButton->gameObject()->activeSelf());
        return;
    }
    if (m_collectCoinsButton) m_collectCoinsButton->SetIsInteractable(false);
    if (m_collectCoinsRewardButton) m_collectCoinsRewardButton->SetIsInteractable(false);
    m_rewardedVideoRewarded = false;
    m_waitingForVideo = true;
    // Numbered before ShowRewarded is called, so that an answer given during the call already
    // finds its own number as the current one.
    const uint64_t request = ++m_videoRequest;
    const uint64_t id = GetInstanceID();
    SendRewardedEvent("start");
    scene->ShowRewarded(
        [this, id, request](AdsManagement::RewardedVideoEvent e) {
            // The answer may arrive after the panel is gone. The id was captured by value, so it
            // can be checked before any member is read.
            if (!engine::Object::IsAlive(id)) return;
            // The current number belongs to this round, and the remembered one to a round
            // collected before its video answered. Answers to other requests are dropped.
            if (request == m_videoRequest)
                OnRewardedEvent(e);
            else if (request == m_lateTripleRequest)
                OnEarlierRoundVideoEvent(e);
        },
        true, false);
}

void EndGamePanel::OnRewardedEvent(AdsManagement::RewardedVideoEvent event) {
    using AdsManagement::RewardedVideoEvent;
    auto closeProcessing = [this] {
        if (UIManager) UIManager->CloseProcessingPopup();
    };
    // Re-enables the choice after a video without a reward. If the coins were collected in the
    // meantime, the buttons stay disabled.
    auto giveChoiceBack = [this] {
        m_waitingForVideo = false;
        if (m_collected) return;
        if (m_collectCoinsButton) m_collectCoinsButton->SetIsInteractable(true);
        if (m_collectCoinsRewardButton)
            m_collectCoinsRewardButton->SetIsInteractable(ApplicationManager::canWatchRewardedVideo());
    };
    switch (event) {
        case RewardedVideoEvent::Failed:
            giveChoiceBack();
            closeProcessing();
            SendRewardedEvent("fail");
            break;
        case RewardedVideoEvent::Rewarded:
            // A repeated reward for the same request must not multiply the coins twice.
            if (m_rewardedVideoRewarded) break;
            m_rewardedVideoRewarded = true;
            m_waitingForVideo = false;
            if (MainSceneManager* scene = Scene()) scene->rewardedShown = true;
            SendRewardEvents();
            // Uncollected coins get the stamp, which multiplies them before they are paid. If the
            // back action has already paid them once, only the difference is added.
            if (!m_collected)
                AnimateRewardMutliplierText("x3", kTripleMultiplier);
            else
                PayLateTriple();
            closeProcessing();
            break;
        case RewardedVideoEvent::Closed:
            // After a reward the stamp has taken over, so closing changes nothing. A reward that
            // comes after the closing in the same round is still honoured, since its case tests
            // only m_rewardedVideoRewarded.
            if (!m_rewardedVideoRewarded) {
                giveChoiceBack();
                closeProcessing();
            }
            break;
        case RewardedVideoEvent::Opened: break;
    }
}

// A video watched to its end after the coins were collected (the back action collects while it
// plays): the two thirds still owed are paid at once, and the balances shown count them.
void EndGamePanel::PayLateTriple() {
    MainSceneManager* scene = Scene();
    if (!scene) return;
    // One share was paid at collection and two remain: 40 coins collected pay 80 more, and
    // m_coinGain ends at the full 120.
    const uint64_t owed = SaturatingMultiply(m_coinGain, static_cast<uint64_t>(kTripleMultiplier - 1));
    m_coinGain = SaturatingMultiply(m_coinGain, static_cast<uint64_t>(kTripleMultiplier));
    scene->AddCoins(owed);
    scene->UpdateCurrencies();
}

// The answer to a triple video of the round before, whose coins were collected at x1 while it
// played: watched to its end, it pays the two thirds still owed, once.
void EndGamePanel::OnEarlierRoundVideoEvent(AdsManagement::RewardedVideoEvent event) {
    using AdsManagement::RewardedVideoEvent;
    if (event == RewardedVideoEvent::Opened) return;
    // Copied and cleared before paying, so a second answer no longer matches the remembered
    // request. Failed and Closed also end the wait, without a payment; only Opened leaves it
    // pending.
    const uint64_t coins = m_lateTripleCoins;
    m_lateTripleRequest = 0;
    m_lateTripleCoins = 0;
    if (event != RewardedVideoEvent::Rewarded) return;
    SendRewardEvents();
    if (MainSceneManager* scene = Scene()) {
        scene->AddCoins(SaturatingMultiply(coins, static_cast<uint64_t>(kTripleMultiplier - 1)));
        scene->UpdateCurrencies();
    }
}

// The stamp: the coins are multiplied at once (a collection from now on pays them all), the
// counter shows it, and the panel collects by itself a second later.
void EndGamePanel::AnimateRewardMutliplierText(const std::string& text, int multiplier) {
    // Used by both the video triple and the jackpot. Only one stamp can run per round, and
    // m_multiplying holds the other ways of taking the coins back until it has collected.
    if (m_collected || m_multiplying) return;
    m_multiplying = true;
    SetChoiceInteractable(false, false, false);
    // The hole multiplier's own count-up gives way to the stamp's.
    if (m_labelTween.IsActive()) {
        engine::TweenManager::Instance().KillByTarget(m_holeMultiplierText);
        // Killed rather than completed, because its completion would start the hole multiplier's
        // count on the same counter. A kill leaves the label half shrunk, so its final size and
        // opacity are set by hand.
        m_labelTween.Kill();
        if (m_holeMultiplierText) {
            m_holeMultiplierText->transform()->SetLocalScale({1.f, 1.f, 1.f});
            m_holeMultiplierText->SetAlpha(1.f);
        }
    }
    // The old amount is kept as the start of the count. With 40 coins and x3, m_coinGain becomes
    // 120 at once and the counter runs from 40 to 120. A multiplier below 1 is treated as 1, so a
    // stamp cannot reduce the coins.
    const uint64_t from = m_coinGain;
    m_coinGain = SaturatingMultiply(m_coinGain, static_cast<uint64_t>(std::max(multiplier, 1)));
    if (m_multiplierNumberText) m_multiplierNumberText->SetText(text);
    engine::Transform* stamp = m_stamp ? m_stamp->transform() : nullptr;
    // Without a stamp the count and the automatic collection must still happen, or the disabled
    // buttons would leave the round stuck.
    if (!stamp) {
        CollectCoinMultiplier(from);
        return;
    }
    SetShown(m_stamp, true);
    engine::TweenManager::Instance().KillByTarget(stamp);
    stamp->SetLocalScale({20.f, 20.f, 1.f});
    m_stampTween = UITweens::Scale(stamp, 1.f, 0.3f).SetEase(Ease::InSine).OnComplete([this, from] {
        CollectCoinMultiplier(from);
    });
}

void EndGamePanel::CollectCoinMultiplier(uint64_t from) {
    Haptic(engine::Haptics::Strength::Light);
    if (m_coinGainText) {
        m_coinGainText->animDuration = 1.f;
        m_coinGainText->UpdateValue(from, m_coinGain);
        m_coinGainText->UpdateValue();
    }
    // The same second that the count above takes, so the coins are collected as the figure
    // arrives.
    StartCoroutine(CollectAfter(1.f));
}

engine::Routine EndGamePanel::CollectAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // Lowered first, because OnCollectCoins completes the gauge and UnlockJackpotButton refuses
    // while a stamp is running.
    m_multiplying = false;
    OnCollectCoins();
}

// ---- The jackpot ------------------------------------------------------------------------------

void EndGamePanel::OnJackpotClick() {
    if (!m_isJackpotReady || m_collected || m_multiplying) return;
    MainSceneManager* scene = Scene();
    // Without a jackpot slot in the scene the offer stays as it was.
    if (!scene || !UIManager || !UIManager->HasPopup(typeid(JackpotPopup))) return;
    if (m_jackpotButton) m_jackpotButton->SetIsInteractable(false);
    if (m_jackpotButtonParticles) m_jackpotButtonParticles->Stop();
    // The coins are not paid or changed here. OnCloseJackpotPopup applies the multiplier, or gives
    // the button back if the jackpot was not played.
    scene->OpenJackpotPopup(m_coinGain);
}

void EndGamePanel::OnCloseJackpotPopup(int jackpotMultiplier, bool hasPlayedJackpot) {
    if (m_collected || m_multiplying) return;
    if (!hasPlayedJackpot) {
        if (m_jackpotButton) m_jackpotButton->SetIsInteractable(true);
        if (m_jackpotButtonParticles) m_jackpotButtonParticles->Play();
        return;
    }
    if (m_jackpotButton) {
        m_jackpotButton->transform()->SetLocalScale({0.f, 0.f, 1.f});
        SetShown(m_jackpotButton, false);
    }
    SetShown(m_jackpotTitle, true);
    // The tweens are stopped before the gauge is emptied, otherwise a running fill would write its
    // own value over the 0. This clears only the picture and the text; the stored progression is
    // not written here.
    m_fillTween.Kill();
    m_barScaleTween.Kill();
    SetGaugeFill(0.f);
    if (m_jackpotCountText && ApplicationManager::isInitialized())
        m_jackpotCountText->SetText("0 / " + std::to_string(ApplicationManager::config().game.gamesForJackpot));
    if (m_collectCoinsRewardButton) SetShown(m_collectCoinsRewardButton, true);
    // Lowered before the stamp starts, so the collection that follows it cannot bring the jackpot
    // button back.
    m_isJackpotReady = false;
    AnimateRewardMutliplierText("x" + std::to_string(jackpotMultiplier) + " !", jackpotMultiplier);
}

// ---- Sample -----------------------------------------------------------------------------------

// An Albatros worth 300 coins; PLANETEE_SAMPLE picks another look: "water", "ground", "unlock"
// (a character), "planet" (the last goal), "jackpot" (the gauge fills up), "triple" (the stamp).
void EndGamePanel::ShowSample() {
    // Writes to the real game datas: the samples can change the jackpot progression, the planet's
    // goals and the unlocked characters.
    if (!ApplicationManager::isInitialized()) return;
    const char* env = std::getenv("PLANETEE_SAMPLE");
    // The variable may be unset, and a string must not be built from a null pointer. An unset or
    // unknown value gives the default look.
    const std::string kind = env ? env : "";
    GameDatas& datas = ApplicationManager::datas();
    const auto& goals = ApplicationManager::config().game.characterUnlockDistance;
    const int games = ApplicationManager::config().game.gamesForJackpot;
    if (kind == "jackpot" && games > 0) {
        // One round short of full, so enabling again fills the gauge: with 10 games it runs from 9
        // to 10. This comes before SetScore because OnEnable clears the coins.
        datas.SetJackpotProgression(games - 1);
        m_isJackpotReady = false;
        OnEnable();
    }
    const int world = datas.selectedWorldId();
    // Moves the selected planet to its last goal, so that the score below reaches for a planet
    // instead of a character.
    if (kind == "planet")
        while (datas.GetWorldCurrentGoal(world) < static_cast<int>(goals.size()) - 1) datas.IncrementWorldCurrentGoal(world);
    if (kind == "water")
        SetScore(212, 40, 0, HoleScores::None, ElementType::Water);
    else if (kind == "ground")
        SetScore(180, 36, 0, HoleScores::None, ElementType::Fair);
    else if (kind == "unlock" || kind == "planet")
        SetScore(100000, 600, 0, HoleScores::Eagle, ElementType::Playground);
    else
        SetScore(340, 300, 0, HoleScores::Albatros, ElementType::Playground);
    if (kind == "triple") {
        // Finishes the hole label's drop at once, so the stamp starts over a settled multiplier.
        m_labelTween.Complete(true);
        AnimateRewardMutliplierText("x3", kTripleMultiplier);
    }
}

// ---- Layout -----------------------------------------------------------------------------------

EndGamePanel* EndGamePanel::Create(RectTransform* parent) {
    // Builds the whole panel in code. Later siblings are drawn over earlier ones, so the order of
    // creation is also the order of the layers.
    RectTransform* root = UIFactory::Fill("EndGamePanel", parent);
    engine::Image* veil = UIFactory::Veil(root, kVeil);
    // The body rests on the bottom edge, so sliding it down by its height takes it off screen.
    RectTransform* body = UIFactory::Node("Body", root, {0.5f, 0.f}, {0.f, 740.f}, {1080.f, 1480.f});
    auto* panel = root->gameObject()->AddComponent<EndGamePanel>();
    panel->m_veil = veil;
    panel->m_panelContainer = body;

    // Behind the badge: a turning sun burst and drifting sparkles.
    RectTransform* sun = UIFactory::Node("SunBurst", body, {0.5f, 1.f}, {0.f, -270.f}, {980.f, 980.f});
    UIFactory::Picture(sun, "fx_sunburst", {1.f, 0.93f, 0.6f, 0.5f})->raycastTarget = false;
    panel->m_topSunBurst = sun;
    // Base look for the drifting sparkles. The golden ball's glitter and the jackpot glow start as
    // copies of it, so a field changed here also changes them wherever they do not set their own.
    UIParticles::Look drift;
    drift.sprite = "particle_sparkle";
    drift.color = {1.f, 0.95f, 0.6f, 1.f};
    drift.count = 0.f;
    drift.rate = 10.f;
    drift.speed = 70.f;
    drift.lifetime = 1.8f;
    drift.size = 46.f;
    drift.radius = 230.f;
    drift.duration = 1.f;
    drift.loop = true;
    drift.world = false;
    drift.spin = 90.f;
    RectTransform* badgeAt = UIFactory::Node("Badge", body, {0.5f, 1.f}, {0.f, -270.f}, {340.f, 340.f});
    panel->m_topParticles = UIParticles::Create("TopParticles", badgeAt, drift);

    // The card's top edge lies at 580 + 540 = 1120 above the body's bottom, and the badge spans
    // 1040 to 1380, which gives an overlap of 80.
    RectTransform* card = UIFactory::Node("Card", body, {0.5f, 0.f}, {0.f, 580.f}, {960.f, 1080.f});
    UIFactory::Picture(card, "ui_popup_frame");
    badgeAt->transform()->SetAsLastSibling();  // the badge overlaps the card's top edge

    // The order is what HoleLook::badge indexes: 0 birdie, 1 eagle, 2 albatros.
    panel->m_birdImages = {engine::Assets::GetSprite("ui_hole_birdie"), engine::Assets::GetSprite("ui_hole_eagle"),
                           engine::Assets::GetSprite("ui_hole_albatros")};
    panel->m_birdImage = UIFactory::Picture(UIFactory::Fill("HoleBadge", badgeAt), "ui_hole_birdie");
    panel->m_birdImage->preserveAspect = true;
    panel->m_birdImage->raycastTarget = false;
    // Shares the badge's place with the hole picture; SetScore shows one of the two.
    RectTransform* landing = UIFactory::Fill("LandingBadge", badgeAt, 20.f);
    panel->m_landingImage = UIFactory::Picture(landing, "ui_result_badge");
    panel->m_landingImage->preserveAspect = true;
    panel->m_landingImage->raycastTarget = false;
    panel->m_landingIcon = UIFactory::Picture(UIFactory::Fill("Icon", landing, 40.f), "ui_result_ball");
    panel->m_landingIcon->raycastTarget = false;
    panel->m_landingIcon->preserveAspect = true;

    UIParticles::Look confetti;
    confetti.sprite = "particle_star";
    confetti.color = {1.f, 0.82f, 0.25f, 1.f};
    confetti.endColor = {0.42f, 0.86f, 1.f, 1.f};
    confetti.count = 70.f;
    confetti.speed = 1500.f;
    confetti.lifetime = 1.6f;
    confetti.size = 54.f;
    confetti.gravity = 900.f;
    confetti.radius = 60.f;
    confetti.spin = 360.f;
    panel->m_characterUnlockParticles = UIParticles::Create("UnlockParticles", badgeAt, confetti);

    // The headline, the coins and their multipliers.
    RectTransform* headline = UIFactory::Node("Headline", card, {0.5f, 1.f}, {0.f, -185.f}, {860.f, 130.f});
    panel->m_endGameTooltipText = UIFactory::Label(headline, "On the Ground !", 68);
    panel->m_endGameTooltipText->resizeTextForBestFit = true;
    panel->m_textToResize.push_back({{panel->m_endGameTooltipText}, 60, 68});

    RectTransform* coins = UIFactory::Node("Coins", card, {0.5f, 1.f}, {0.f, -350.f}, {860.f, 180.f});
    UIFactory::Picture(UIFactory::Node("CoinIcon", coins, {0.5f, 0.5f}, {-250.f, 0.f}, {136.f, 136.f}), "ui_icon_coin")
        ->raycastTarget = false;
    RectTransform* amount = UIFactory::Node("CoinGain", coins, {0.5f, 0.5f}, {50.f, 0.f}, {440.f, 170.f});
    UIFactory::Label(amount, "0", 132, UIFactory::kInk, engine::TextAnchor::MiddleLeft);
    panel->m_coinGainText = amount->gameObject()->AddComponent<Game::UI::UICurrencyUpdater>();
    RectTransform* multiplier = UIFactory::Node("HoleMultiplier", coins, {0.5f, 0.5f}, {320.f, 40.f}, {200.f, 120.f});
    multiplier->transform()->SetLocalEulerAngles({0.f, 0.f, 12.f});
    panel->m_holeMultiplierText = UIFactory::Label(multiplier, "x1", 96, kMultiplierColor);

    RectTransform* golden = UIFactory::Node("GoldenBall", coins, {0.5f, 0.5f}, {-380.f, 60.f}, {96.f, 96.f});
    panel->m_goldenBallMultiplierImage = UIFactory::Picture(golden, "ui_icon_golden_ball");
    panel->m_goldenBallMultiplierImage->raycastTarget = false;
    UIParticles::Look glitter = drift;
    glitter.color = {1.f, 0.85f, 0.3f, 1.f};
    glitter.rate = 8.f;
    glitter.radius = 50.f;
    glitter.size = 30.f;
    glitter.speed = 40.f;
    glitter.lifetime = 1.f;
    panel->m_goldenBallParticles = UIParticles::Create("GoldenBallParticles", golden, glitter);

    // The reward stamp over the coin amount.
    RectTransform* stamp = UIFactory::Node("Stamp", card, {0.5f, 1.f}, {320.f, -345.f}, {230.f, 230.f});
    stamp->transform()->SetLocalEulerAngles({0.f, 0.f, -14.f});
    UIFactory::Picture(stamp, "ui_stamp")->raycastTarget = false;
    RectTransform* stampText = UIFactory::Fill("Text", stamp, 30.f);
    panel->m_multiplierNumberText = UIFactory::Label(stampText, "x3", 88, Color::white());
    panel->m_multiplierNumberText->resizeTextForBestFit = true;
    panel->m_stamp = stamp;

    // The jackpot gauge and its button.
    RectTransform* gaugeTitle = UIFactory::Node("JackpotTitle", card, {0.5f, 1.f}, {0.f, -500.f}, {760.f, 60.f});
    panel->m_jackpotTitle = UIFactory::Label(gaugeTitle, "JACKPOT", 44, UIFactory::kInkSoft);
    RectTransform* gauge = UIFactory::Node("JackpotGauge", card, {0.5f, 1.f}, {0.f, -575.f}, {760.f, 84.f});
    UIFactory::Picture(gauge, "ui_progress_bg");
    RectTransform* track = UIFactory::Fill("Track", gauge, 6.f);
    RectTransform* mask = UIFactory::Fill("FillMask", track);
    // Starts empty. SetBarFill moves this right anchor, so 0.4 uncovers 40 percent of the track.
    mask->SetAnchorMax({0.f, 1.f});
    mask->gameObject()->AddComponent<engine::RectMask2D>();
    panel->m_jackpotFillMask = mask;
    RectTransform* fillRect = RectTransform::Create("Fill", mask);
    fillRect->SetAnchors({0.f, 0.f}, {0.f, 1.f});
    fillRect->SetPivot({0.f, 0.5f});
    // The track's full width: the gauge's 760 less the inset of 6 on both sides. The fixed size
    // keeps the picture from being squeezed as the mask narrows; change it together with the gauge
    // or the inset.
    fillRect->SetSizeDelta({760.f - 12.f, 0.f});
    fillRect->SetAnchoredPosition({0.f, 0.f});
    panel->m_jackpotFillBar = UIFactory::Picture(fillRect, "ui_progress_fill_gold");
    panel->m_jackpotFillBar->raycastTarget = false;
    panel->m_jackpotFillBar->SetFillAmount(0.f);
    RectTransform* edge = UIFactory::Fill("FillParticles", track);
    // The pivot on the left edge lets the horizontal scale move only the right edge, where the
    // sparkle sits.
    edge->SetPivot({0.f, 0.5f});
    panel->m_jackpotFillBarParticlesContainer = edge;
    // Kept as a look rather than as a particle system, because SparkleGaugeAtEndOfFrame creates a
    // new one from it for each fill and destroys it afterwards.
    auto sparkle = std::make_shared<UIParticles::Look>();
    sparkle->sprite = "particle_sparkle";
    sparkle->color = {1.f, 0.96f, 0.7f, 1.f};
    sparkle->count = 14.f;
    sparkle->rate = 16.f;
    sparkle->speed = 260.f;
    sparkle->lifetime = 0.7f;
    sparkle->size = 40.f;
    sparkle->radius = 24.f;
    sparkle->duration = 1.2f;
    sparkle->spin = 180.f;
    panel->m_jackpotFillBarParticles = sparkle;
    RectTransform* count = UIFactory::Fill("Count", track);
    panel->m_jackpotCountText = UIFactory::Label(count, "0 / 10", 42, UIFactory::kInk);

    // Centered on the gauge and taller than it, so the button covers the gauge's middle once the
    // jackpot is ready. Until then Awake keeps it hidden.
    panel->m_jackpotButton = UIFactory::Button(card, "Jackpot", "JACKPOT!", UIFactory::ButtonStyle::Primary, {0.5f, 1.f},
                                               {0.f, -575.f}, {620.f, 160.f}, "ui_icon_star");
    if (auto* background = panel->m_jackpotButton->gameObject()->GetComponent<engine::Image>())
        background->SetSprite(engine::Assets::GetSprite("ui_button_gold"));
    if (panel->m_jackpotButton->m_text) panel->m_jackpotButton->m_text->SetColor(kJackpotInk);
    UIFactory::AddShine(panel->m_jackpotButton);
    UIParticles::Look jackpotGlow = drift;
    jackpotGlow.radius = 280.f;
    jackpotGlow.rate = 14.f;
    jackpotGlow.size = 38.f;
    jackpotGlow.color = {1.f, 0.9f, 0.45f, 1.f};
    panel->m_jackpotButtonParticles = UIParticles::Create("JackpotParticles", panel->m_jackpotButton->gameObject()->GetComponent<RectTransform>(), jackpotGlow);

    // The choice: triple with a video, or collect.
    panel->m_collectCoinsRewardButton =
        UIFactory::Button(card, "CollectTriple", "Collect x3", UIFactory::ButtonStyle::Primary, {0.5f, 0.f},
                          {0.f, 330.f}, {760.f, 180.f}, "ui_icon_play_video");
    UIFactory::AddShine(panel->m_collectCoinsRewardButton);
    panel->m_collectCoinsButton = UIFactory::Button(card, "Collect", "Collect", UIFactory::ButtonStyle::Secondary,
                                                    {0.5f, 0.f}, {0.f, 140.f}, {560.f, 150.f}, "ui_icon_coin");
    // The gauge and the buttons were added to the card after the stamp, so it is moved to the end
    // to land on top of them.
    stamp->transform()->SetAsLastSibling();

    // Left inactive, so that the round's setup in OnEnable runs when the panel is shown.
    root->gameObject()->SetActive(false);
    return panel;
}

}  // namespace Game::Scene::MainScene::UI
