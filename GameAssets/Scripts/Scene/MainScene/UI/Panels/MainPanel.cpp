#include "Scene/MainScene/UI/Panels/MainPanel.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "AnalyticsManager.h"
#include "ApplicationManager.h"
#include "Helpers/MathHelper.h"
#include "Scene/MainScene/MainSceneManager.h"
#include "Scene/MainScene/UI/MainSceneUIManager.h"
#include "Scene/MainScene/UI/Panels/DebugPanel.h"
#include "Scene/MainScene/UI/Panels/FakeMainPanel.h"
#include "Scene/MainScene/UI/Panels/MissionPanel/MissionCard.h"
#include "Scene/MainScene/UI/Popup/DailyGiftPopup.h"
#include "Scene/MainScene/UI/Popup/OfflineEarningNotificationPopup.h"
#include "Scene/MainScene/UI/Popup/OfflineEarningsPopup.h"
#include "Types/MissionType.h"
#include "UI/AUIManager.h"
#include "UI/AUIPopup.h"
#include "UI/Popups/ProcessingPopup.h"
#include "UI/PushButton.h"
#include "UI/UIShopButton.h"
#include "UI/UISounds.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/math/Easing.h"
#include "engine/platform/Culture.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

namespace Game::Scene::MainScene::UI {

using Game::UI::PushButton;
using Game::UI::UIShopButton;

namespace {

constexpr int kGoldenBallId = 1;
constexpr int kDailyGiftDiamonds = 100;
constexpr uint64_t kDailyGiftCoins = 10'000;
constexpr int64_t kOfflineMinSeconds = 5 * 60;
constexpr float kOfflineMaxHours = 48.f;
constexpr uint64_t kDebugMoney = 1'000'000;

// "n0": the integer with the culture's group separators.
std::string FormatN0(int value) {
    return engine::Culture::FormatFixed(value, 0, ApplicationManager::currentCulture());
}

// Builds a single state whose clip turns the arrow from 0 to the maximum angle in half a period
// and back in the other half. At a quarter of the period it therefore stands at half the maximum
// angle.
std::shared_ptr<const engine::AnimatorController> BuildArrowController() {
    auto clip = std::make_shared<engine::AnimationClip>("ShotArrow", MainPanel::arrowSwingPeriod, true);
    // Constant angular speed, so every angle of the swing is as easy to hit as any other.
    clip->AddCurve("", engine::AnimationClip::Property::RotationZ,
                   engine::AnimationClip::LinearCurve({{0.f, 0.f},
                                                       {MainPanel::arrowSwingPeriod * 0.5f, MainPanel::arrowMaxAngle},
                                                       {MainPanel::arrowSwingPeriod, 0.f}}));
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddFloat("ShotArrowSpeed", 1.f);
    // The parameter multiplies the state's playback speed. SetArrowSpeed uses the same name, so
    // the strings must change together; at 0 the arrow holds its angle.
    controller->AddState("Swing", clip, 1.f, "ShotArrowSpeed");
    return controller;
}

void SetInteractable(PushButton* button, bool value) {
    if (button) button->SetIsInteractable(value);
}

void SetShown(engine::GameObject* object, bool value) {
    if (object) object->SetActive(value);
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> MainPanel::ArrowController() {
    // Built on the first call and shared by later ones. It is const because a panel's own swing
    // speed belongs to its animator and not to the controller.
    static const std::shared_ptr<const engine::AnimatorController> controller = BuildArrowController();
    return controller;
}

MainSceneManager* MainPanel::scene() const {
    // The cast gives null when there is no UI manager or it is of another kind, so callers must
    // test the result before using the scene.
    auto* ui = dynamic_cast<MainSceneUIManager*>(UIManager);
    return ui ? ui->sceneManager() : nullptr;
}

// ---- Displays --------------------------------------------------------------------------------

void MainPanel::SetCoins(uint64_t value) {
    if (m_coinText) m_coinText->SetText(Helpers::MathHelper::ConvertToEgineeringNotation(value));
}

void MainPanel::SetDiamonds(int value) {
    if (m_diamondText) m_diamondText->SetText(FormatN0(value));
}

void MainPanel::SetBestDistance(int value) {
    // Stored even when there is no text to fill, because SetBestDistanceFeedbackanchor places the
    // marker from this value. Call this first, then that one.
    m_bestDistance = value;
    if (m_bestDistanceText) m_bestDistanceText->SetText(FormatN0(value));
}

void MainPanel::SetTargetDistance(int value) {
    if (!ApplicationManager::isInitialized()) return;
    const GameDatas& datas = ApplicationManager::datas();
    // The goal index is read from the saved data and not from the argument, which is just the
    // distance to print. An index equal to the number of goals means the selected world has none
    // left.
    const int goal = datas.GetWorldCurrentGoal(datas.selectedWorldId());
    const int goals = static_cast<int>(ApplicationManager::config().game.characterUnlockDistance.size());
    const int planets = static_cast<int>(ApplicationManager::assets().planets.size());
    std::string target, unlock;
    if (goal >= goals) {
        const int world = datas.selectedWorldId();
        const bool lastPlanet = world + 1 >= planets;
        unlock = lastPlanet || datas.IsWorldUnlocked(world + 1)
                     ? "Open lockers to travel to an other planet!"
                     : "Perform a <color=#9A0E00>Perfect Shot</color> to travel to a new planet!";
    } else {
        target = FormatN0(value);
        // The final goal of a world opens a planet, earlier ones a character: with four goals,
        // index 3 gives the planet text.
        unlock = "Score a basket at <color=#9A0E00>" + target +
                 (goal == goals - 1 ? " ft</color> distance to unlock a new planet!"
                                    : " ft</color> distance to unlock a new character!");
    }
    if (m_distanceTargetText) m_distanceTargetText->SetText(target);
    if (m_nextCharacterUnlockText) m_nextCharacterUnlockText->SetText(unlock);
    if (m_currentDistanceGoalText) m_currentDistanceGoalText->SetText(target.empty() ? "" : target + " ft");
}

void MainPanel::RefreshTargetDistance() {
    if (!ApplicationManager::isInitialized()) return;
    const auto& goals = ApplicationManager::config().game.characterUnlockDistance;
    // An empty list would give clamp an upper bound of -1, below its lower bound of 0, which is
    // undefined. The 0 passed on is not printed for an index from 0 up, since an empty list then
    // counts as all goals reached.
    if (goals.empty()) {
        SetTargetDistance(0);
        return;
    }
    const GameDatas& datas = ApplicationManager::datas();
    const int last = static_cast<int>(goals.size()) - 1;
    // Past the last goal the index is held at the last entry to stay inside the list.
    // SetTargetDistance looks at the unclamped index and still picks the text for a finished
    // world.
    const int goal = std::clamp(datas.GetWorldCurrentGoal(datas.selectedWorldId()), 0, last);
    SetTargetDistance(static_cast<int>(goals[static_cast<size_t>(goal)]));
}

void MainPanel::RefreshBalances() {
    if (!ApplicationManager::isInitialized()) return;
    SetBalancesNotShown(0, 0);
    const GameDatas& datas = ApplicationManager::datas();
    SetCoins(datas.coins());
    SetDiamonds(datas.diamonds());
    SetBestDistance(datas.GetWorldBestScore(datas.selectedWorldId()));
}

void MainPanel::SetBestDistanceFeedbackanchor() {
    MainSceneManager* main = scene();
    if (!main || !m_bestDistanceFeedbackContainer) return;
    const engine::Vector2 p = main->GetDistanceFromUnlock(m_bestDistance);
    m_bestDistanceFeedbackContainer->SetAnchors(p, p);
    if (m_gaugeFill) {
        engine::RectTransform* fill = m_gaugeFill->rectTransform();
        fill->SetAnchors({0.f, 0.f}, {p.x, 1.f});
        // Too short a share would draw the bar's rounded ends over each other.
        auto* track = fill->transform()->parent()->gameObject()->GetComponent<engine::RectTransform>();
        // On a track 650 wide a share of 0.05 is 32.5 pixels and stays hidden, while 0.1 is 65
        // pixels and is drawn.
        fill->gameObject()->SetActive(track && p.x * track->rect().width > 40.f);
    }
    if (m_bestDistanceFeedbackLayout) {
        const engine::Vector2 a{m_bestDistanceFeedbackLayout->anchorMin().x, m_bestScoreYpositionCurve.Evaluate(p.x)};
        m_bestDistanceFeedbackLayout->SetAnchors(a, a);
    }
}

// ---- Arrow and round phases ------------------------------------------------------------------

float MainPanel::GetShotAngle() const { return m_shotArrow ? m_shotArrow->transform()->localRotation() : 0.f; }

void MainPanel::SetArrowSpeed(float speed) {
    if (!m_shotArrow) return;
    // A speed of 0 leaves the rotation where it is, so GetShotAngle keeps returning the angle at
    // which the swing stopped.
    if (auto* animator = m_shotArrow->GetComponent<engine::Animator>()) animator->SetFloat("ShotArrowSpeed", speed);
}

void MainPanel::SetHomeButtonsInteractable(bool value) {
    for (PushButton* b : {m_clubHouseBoutton, m_missionsButton, m_freeGiftButton, m_shopButton, m_settingsButton,
                          m_openBonusButton, m_debugMenuButton})
        SetInteractable(b, value);
}

void MainPanel::SetUpgradesInteractable(bool value) {
    if (!m_leftLayout) return;
    auto* group = m_leftLayout->GetComponent<engine::CanvasGroup>();
    // The group is added the first time it is needed. It locks the buttons from above, so no
    // button's own state has to be changed and remembered.
    if (!group) group = m_leftLayout->gameObject()->AddComponent<engine::CanvasGroup>();
    group->interactable = value;
}

void MainPanel::SetVideoButtonsInteractable(bool value) {
    SetInteractable(m_goldenBallAdButton, value);
    SetInteractable(m_goldenBallShortcutButton, value);
}

void MainPanel::StopArrow() {
    SetArrowSpeed(0.f);
    if (m_leftLayout) {
        // A slide still under way from ResetGame would go on writing the same x, so it ends before
        // the new one starts. The new target is minus the panel's width, which takes the layout
        // off to the left.
        m_leftLayoutSlide.Kill();
        m_leftLayoutSlide =
            engine::UITweens::AnchorPositionX(m_leftLayout, m_upgradeContainerScreenXDelta, 1.f).SetEase(engine::Ease::InBack);
    }
    // This must come before the home buttons are locked: closing the drawer makes the open-bonus
    // button interactable again, and the lock below has to have the last word.
    if (m_isBonusOpen) CloseBonusLayout();
    // The drive's power is settled at the tap: no upgrade is bought while the buttons slide away.
    SetUpgradesInteractable(false);
    SetShown(m_missionTextContainer, false);
    // Nothing but the round from the tap on: no screen opens over the swing.
    SetHomeButtonsInteractable(false);
    SetInteractable(m_goldenBallShortcutButton, false);
}

void MainPanel::OnStartGame() {
    for (engine::GameObject* o : {m_gauge, m_rightLayout, m_blockRaycast, m_shotGauge}) SetShown(o, false);
    if (m_leftLayout) m_leftLayout->gameObject()->SetActive(false);
    SetShown(m_currentDistance, true);
    m_isActivated = false;
}

void MainPanel::ResetGame() {
    CheckMissionsToClaim();
    for (engine::GameObject* o : {m_gauge, m_rightLayout, m_blockRaycast, m_shotGauge}) SetShown(o, true);
    if (m_leftLayout) m_leftLayout->gameObject()->SetActive(true);
    SetShown(m_currentDistance, false);
    m_isActivated = true;
    SetHomeButtonsInteractable(true);
    SetUpgradesInteractable(true);
    if (m_leftLayout) {
        m_leftLayoutSlide.Kill();
        m_leftLayoutSlide = engine::UITweens::AnchorPositionX(m_leftLayout, m_upgradeContainerBaseXPosition, 1.f)
                                .SetEase(engine::Ease::OutBack);
    }
    SetArrowSpeed(m_shotArrowSpeed);
    RefreshBalances();
    RefreshGoldenBallCount();
    RefreshTargetDistance();
    SetBestDistanceFeedbackanchor();
    if (m_goldenBallDiamondButton) m_goldenBallDiamondButton->SetState();
    SetShown(m_missionTextContainer, true);
    m_videoRequested = false;
    SetVideoButtonsInteractable(ApplicationManager::canWatchRewardedVideo());
    CheckOfflineEarning();
}

void MainPanel::UpdateCurrentDistance(engine::Vector2 anchor, int distance) {
    // One point drives the dot and both lines. The lines are turned a quarter turn, so x becomes
    // their y scale: an x of 0.25 gives a quarter of their length.
    if (m_currentDistanceFeedbackContainer) m_currentDistanceFeedbackContainer->SetAnchors(anchor, anchor);
    for (engine::RectTransform* line : {m_currentDistanceBallLine, m_currentDistanceLine})
        if (line) line->transform()->SetLocalScale({anchor.y, anchor.x, 0.f});
    if (m_currentDistanceMiddleText) m_currentDistanceMiddleText->SetText(FormatN0(distance) + " ft");
}

// ---- Balances and purchases ------------------------------------------------------------------

void MainPanel::SetBalancesNotShown(uint64_t coins, uint64_t diamonds) {
    for (UIShopButton* button : m_upgradeButtons)
        if (button && button->balanceNotShown != coins) {
            button->balanceNotShown = coins;
            button->SetState();
        }
    if (m_goldenBallDiamondButton && m_goldenBallDiamondButton->balanceNotShown != diamonds) {
        m_goldenBallDiamondButton->balanceNotShown = diamonds;
        m_goldenBallDiamondButton->SetState();
    }
}

void MainPanel::CoinPurchase() {
    if (!ApplicationManager::isInitialized()) return;
    SetCoins(ApplicationManager::datas().coins());
    for (UIShopButton* button : m_upgradeButtons)
        if (button) {
            button->balanceNotShown = 0;
            button->SetState();
        }
    ApplicationManager::SaveGameDatas();
}

void MainPanel::RefreshUpgradeButtons() {
    for (UIShopButton* button : m_upgradeButtons)
        if (button) button->Refresh();
}

void MainPanel::DiamondPurchase() {
    if (!ApplicationManager::isInitialized()) return;
    SetDiamonds(ApplicationManager::datas().diamonds());
    if (m_goldenBallDiamondButton) {
        m_goldenBallDiamondButton->balanceNotShown = 0;
        m_goldenBallDiamondButton->SetState();
    }
    ApplicationManager::SaveGameDatas();
}

void MainPanel::OnGoldenBallPurchase(int amount) {
    if (!ApplicationManager::isInitialized()) return;
    MainSceneManager* main = scene();
    if (main) main->UpdateMissionValue(static_cast<int>(Types::MissionType::pruchase_special_ball), amount, true);
    GameDatas& datas = ApplicationManager::datas();
    datas.AddBalls(kGoldenBallId, amount);
    datas.SetSelectedBallId(kGoldenBallId);
    if (main) main->UpdateBall();
    ApplicationManager::SaveGameDatas();
    RefreshGoldenBallCount(amount > 0);
}

void MainPanel::RefreshGoldenBallCount(bool gained) {
    if (!ApplicationManager::isInitialized()) return;
    const int count = ApplicationManager::datas().GetBallCount(kGoldenBallId);
    for (engine::Text* text : m_goldenBallCountTexts) {
        if (!text) continue;
        engine::GameObject* badge = text->transform()->parent()->gameObject();
        badge->SetActive(count > 0);
        text->SetText(Helpers::MathHelper::FormatN0(count));
        if (!gained || count <= 0) continue;
        engine::Transform* t = badge->transform();
        engine::TweenManager::Instance().KillByTarget(t);
        t->SetLocalScale(engine::Vector3::one());
        engine::Tween::Punch([t] { return t->localScale(); }, [t](engine::Vector3 v) { t->SetLocalScale(v); },
                             engine::Vector3{0.6f, 0.6f, 0.f}, 0.6f, 4, 1.f)
            .SetTarget(t);
    }
    if (gained && count > 0) Game::UI::UISounds::PlayCoinGainSound();
}

void MainPanel::GetGoldenBall() {
    AnalyticsManager::NewDesignEvent("ball_purchase", "type", std::string("10_gold"), false);
    OnGoldenBallPurchase(10);
}

void MainPanel::AddMoney() {
    if (MainSceneManager* main = scene()) main->AddCoins(kDebugMoney);
    CoinPurchase();
}

// ---- Golden-ball videos ----------------------------------------------------------------------

void MainPanel::OnRewardedVideoAvailabilityChange(bool value) { SetVideoButtonsInteractable(value && !m_videoRequested); }

void MainPanel::OnGoldenBallVideo() {
    MainSceneManager* main = scene();
    // One request at a time: a second tap while the first is under way asks for nothing.
    if (!main || m_videoRequested || !ApplicationManager::canWatchRewardedVideo()) return;
    // Set before the video is asked for, so an answer that arrives during the call clears the flag
    // and is not overwritten afterwards.
    m_videoRequested = true;
    AnalyticsManager::NewDesignEvent("ads:rewarded:golden_ball_home:start", false, false, true, false);
    // The callback may come after the panel is gone, so it carries the instance id and tests it
    // before touching the object.
    main->ShowRewarded([this, id = GetInstanceID()](AdsManagement::RewardedVideoEvent e) {
        if (engine::Object::IsAlive(id)) OnGoldenBallVideoEvent("golden_ball_home", "rewarded_golden_ball_home", e);
    }, true, false);
}

void MainPanel::OnBonusGoldenBallVideo() {
    MainSceneManager* main = scene();
    if (!main || m_videoRequested || !ApplicationManager::canWatchRewardedVideo()) return;
    // The flag is shared with the home shortcut, so a request from either place holds back the
    // other.
    m_videoRequested = true;
    main->ShowRewarded([this, id = GetInstanceID()](AdsManagement::RewardedVideoEvent e) {
        if (engine::Object::IsAlive(id)) OnGoldenBallVideoEvent("golden_ball_bonus", "rewarded_golden_ball_bonus", e);
    }, true, false);
    AnalyticsManager::NewDesignEvent("ads:rewarded:golden_ball_bonus:start", false, false, true, false);
}

void MainPanel::OnGoldenBallVideoEvent(const std::string& placement, const std::string& ownEvent,
                                       AdsManagement::RewardedVideoEvent e) {
    using AdsManagement::RewardedVideoEvent;
    // Opened marks the start of the video, so the request stays pending. Any other event ends it.
    if (e == RewardedVideoEvent::Opened) return;
    m_videoRequested = false;
    if (UIManager) UIManager->CloseProcessingPopup();
    // The ball is given for Rewarded alone. An event that is neither Rewarded nor Failed still
    // clears the request and the popup but grants and reports nothing.
    if (e == RewardedVideoEvent::Rewarded) {
        OnGoldenBallPurchase(1);
        AnalyticsManager::NewDesignEvent("ads:rewarded:" + placement + ":end", false, false, true, false);
        AnalyticsManager::NewDesignEvent("rewarded_shown", false, true, false, false);
        AnalyticsManager::NewDesignEvent(ownEvent, false, true, false, false);
        AnalyticsManager::NewDesignEvent("rewarded_shown", "source", ownEvent, false);
    } else if (e == RewardedVideoEvent::Failed) {
        AnalyticsManager::NewDesignEvent("ads:rewarded:" + placement + ":fail", false, false, true, false);
    }
}

// ---- Daily gift, offline earnings, free gift -------------------------------------------------

bool MainPanel::CheckDailyGift() {
    if (!ApplicationManager::newDay || !ApplicationManager::isInitialized()) return false;
    // A new day that arrives over an open popup (offline earnings, the gift wheel, a question, a
    // video) waits for it: the gift's popup would close it, and its closing would show the
    // balances with the gift before Collect.
    if (IsPopupShown(nullptr)) {
        WaitForTheScreenToClear();
        return true;
    }
    ApplicationManager::newDay = false;
    GameDatas& datas = ApplicationManager::datas();
    datas.SetLastDailyGiftTime(ApplicationManager::utcTime());
    const int diamonds = datas.diamonds();
    datas.SetDiamonds(diamonds > std::numeric_limits<int>::max() - kDailyGiftDiamonds ? std::numeric_limits<int>::max()
                                                                                       : diamonds + kDailyGiftDiamonds);
    const uint64_t coins = datas.coins();
    datas.SetCoins(coins > std::numeric_limits<uint64_t>::max() - kDailyGiftCoins ? std::numeric_limits<uint64_t>::max()
                                                                                  : coins + kDailyGiftCoins);
    datas.SaveDatas();
    DailyGiftPopup* popup = nullptr;
    if (MainSceneManager* main = scene()) popup = main->TryOpenPopup<DailyGiftPopup>();
    if (popup) {
        // The balances count the gift in when its popup collects it, or at the latest when it
        // closes; until then the purchase buttons behind it go by the balances shown, and
        // nothing may open over it, offline earnings included.
        SetBalancesNotShown(datas.coins() - coins, static_cast<uint64_t>(datas.diamonds() - std::max(diamonds, 0)));
        m_dailyGiftPopup = popup;
        m_dailyGiftPopupId = popup->GetInstanceID();
        popup->onClosed.Add(this, &MainPanel::OnDailyGiftClosed);
    } else {
        RefreshBalances();
        CheckOfflineEarning();  // no popup to wait for
    }
    return true;
}

bool MainPanel::IsDailyGiftShown() const {
    return m_dailyGiftPopup && engine::Object::IsAlive(m_dailyGiftPopupId) &&
           m_dailyGiftPopup->gameObject()->activeInHierarchy();
}

void MainPanel::OnDailyGiftClosed() {
    const Game::UI::AUIPopup* gift = IsDailyGiftShown() ? m_dailyGiftPopup : nullptr;
    m_dailyGiftPopup = nullptr;
    RefreshBalances();
    CheckOfflineEarningBeside(gift);
}

bool MainPanel::IsPopupShown(const Game::UI::AUIPopup* closing) const {
    if (!UIManager) return false;
    if (UIManager->m_processingPopup && UIManager->m_processingPopup->gameObject()->activeSelf()) return true;
    for (const auto& [type, popup] : UIManager->popups)
        if (popup && popup != closing && popup->gameObject()->activeSelf()) return true;
    return false;
}

void MainPanel::WaitForTheScreenToClear() {
    if (m_waitingForTheScreen) return;
    m_waitingForTheScreen = true;
    StartCoroutine(GrantWhenTheScreenIsClear());
}

engine::Routine MainPanel::GrantWhenTheScreenIsClear() {
    co_await engine::WaitUntil{[this] { return m_isActivated && !IsPopupShown(nullptr); }};
    m_waitingForTheScreen = false;
    if (!CheckDailyGift()) CheckOfflineEarning();
}

// Pays 12% of the mean upgrade price per hour away. Two hours with prices 100, 200 and 300 give a
// mean of 200 (33 + 66 + 100, plus 1 from the remainders), and 2 × 200 × 12 / 100 is 48 coins.
uint64_t MainPanel::OfflineEarning(int64_t awaySeconds, uint64_t strengthPrice, uint64_t speedPrice,
                                   uint64_t bouncePrice) {
    if (awaySeconds < kOfflineMinSeconds) return 0;
    // The mean of the three prices, without overflow when they are huge.
    const uint64_t avg = strengthPrice / 3 + speedPrice / 3 + bouncePrice / 3 +
                         (strengthPrice % 3 + speedPrice % 3 + bouncePrice % 3) / 3;
    const float hours = std::min(static_cast<float>(awaySeconds) / 3600.f, kOfflineMaxHours);
    const float earning = hours * static_cast<float>(avg) * 12.f / 100.f;
    if (!(earning >= 1.f)) return 0;
    // The limit is 2 to the 64th. Converting a float of that size or more to a 64-bit integer is
    // undefined, so the largest value is returned instead.
    if (earning >= 18446744073709551616.f) return std::numeric_limits<uint64_t>::max();
    return static_cast<uint64_t>(earning);
}

void MainPanel::CheckOfflineEarning() { CheckOfflineEarningBeside(nullptr); }

void MainPanel::CheckOfflineEarningBeside(const Game::UI::AUIPopup* closing) {
    if (!ApplicationManager::isInitialized()) return;
    if (!ApplicationManager::config().application.enableOfflineEarning || !ApplicationManager::needOfflineEarningCheck)
        return;
    MainSceneManager* main = scene();
    const auto* offline = main && UIManager && UIManager->HasPopup(typeid(OfflineEarningsPopup))
                              ? UIManager->GetPopup<OfflineEarningsPopup>()
                              : nullptr;
    // The amount on show is the offer: it is neither counted again nor reset under the player.
    if (offline && offline->gameObject()->activeSelf() && offline != closing) return;
    // Anything else open (the daily gift included) is waited for, so nothing closes it.
    if (IsPopupShown(closing)) {
        WaitForTheScreenToClear();
        return;
    }
    // Cleared first: a zero amount is not tried again before the next trusted-time check.
    ApplicationManager::needOfflineEarningCheck = false;
    const GameDatas& datas = ApplicationManager::datas();
    const auto& game = ApplicationManager::config().game;
    const uint64_t earning =
        OfflineEarning(ApplicationManager::timeSinceLastAppQuit, game.GetUpgradePrice(datas.strengthLevel()),
                       game.GetUpgradePrice(datas.speedLevel()), game.GetUpgradePrice(datas.bounceLevel()));
    if (earning == 0) return;
    if (main)
        if (auto* popup = main->TryOpenPopup<OfflineEarningsPopup>()) {
            popup->onClose.RemoveOwner(this);
            const uint64_t id = GetInstanceID();
            popup->onClose.Add(
                [this, id] {
                    if (engine::Object::IsAlive(id)) OnOfflineEarningsPopupClosed();
                },
                this);
            popup->SetEarning(earning);
        }
}

// The offline-earnings popup has gone: the balances show what it paid, and the first time the
// player is asked about the reminder notification.
void MainPanel::OnOfflineEarningsPopupClosed() {
    MainSceneManager* main = scene();
    if (!main || !ApplicationManager::isInitialized()) return;
    // A daily gift on show counts in the balances at its Collect.
    if (!IsDailyGiftShown()) main->UpdateCurrencies();
    GameDatas& datas = ApplicationManager::datas();
    // Asked when the popup goes by itself, never beside another one (it would close that one).
    if (!datas.firstTimeOEPopup() || IsPopupShown(nullptr)) return;
    datas.SetFirstTimeOEPopup(false);
    main->TryOpenPopup<OfflineEarningNotificationPopup>();
}

// The launch's trusted time usually answers after the panel has shown: a new day's gift is granted
// then, as on showing.
void MainPanel::OnUTCTimeUpdated() {
    if (m_isActivated && !CheckDailyGift()) CheckOfflineEarning();
}

int32_t MainPanel::FreeGiftRemaining(uint32_t lastFreeGiftTime, uint32_t now) {
    // A player who never took the gift has it at once.
    if (lastFreeGiftTime == 0) return 0;
    // The unsigned arithmetic wraps, and the cast turns a passed deadline into a negative number.
    // A gift taken at 1000 with the clock at 1600 leaves the cooldown less 600 seconds; zero or
    // below means ready.
    return static_cast<int32_t>(lastFreeGiftTime - now + static_cast<uint32_t>(freeGiftCooldownSeconds));
}

std::string MainPanel::FreeGiftText(int32_t remaining) {
    if (remaining <= 0) return "Ready";
    char text[16];
    // Seconds are dropped, not rounded: 9000 seconds read 02h30m and 59 seconds read 00h00m.
    std::snprintf(text, sizeof text, "%02dh%02dm", remaining / 3600, remaining % 3600 / 60);
    return text;
}

// A coroutine that looks once a second until the gift is ready, then starts the wiggle and ends.
// ResetFreeGift starts a new one.
engine::Routine MainPanel::CheckFreeGift() {
    while (!m_freeGiftActivated) {
        if (!ApplicationManager::isInitialized()) co_return;
        // Only the trusted clock counts; until it answers the wait is unknown.
        const int32_t remaining =
            ApplicationManager::utcInitialized || ApplicationManager::datas().lastFreeGiftTime() == 0
                ? FreeGiftRemaining(ApplicationManager::datas().lastFreeGiftTime(), ApplicationManager::utcTime())
                : 1;
        if (remaining > 0) {
            if (m_freeGiftButton)
                m_freeGiftButton->SetText(ApplicationManager::utcInitialized ? FreeGiftText(remaining) : "--h--m");
            co_await engine::WaitForSeconds{1.f};
            continue;
        }
        m_freeGiftActivated = true;
        if (m_freeGiftButton) m_freeGiftButton->SetText("Ready");
        if (engine::RectTransform* icon = m_freeGiftImageContainer) {
            engine::Transform* t = icon->transform();
            const uint64_t id = icon->GetInstanceID();
            m_freeGiftWiggle = engine::Tween::Punch(
                [t, id] { return engine::Object::IsAlive(id) ? t->localRotation() : 0.f; },
                [t, id](float z) {
                    if (engine::Object::IsAlive(id)) t->SetLocalRotation(z);
                },
                20.f, 1.f, 8, 1.f);
            m_freeGiftWiggle.SetLoops(-1).SetTarget(icon);
        }
    }
}

void MainPanel::ResetFreeGift() {
    // Until the gift is ready there is nothing to take, so a second call in a row changes nothing
    // and the cooldown is not restarted.
    if (!m_freeGiftActivated || !ApplicationManager::isInitialized()) return;
    // The flag and the new time must be in place before the routine starts again; with the old
    // ones it would end at once.
    m_freeGiftActivated = false;
    ApplicationManager::datas().SetLastFreeGiftTime(ApplicationManager::utcTime());
    ApplicationManager::SaveGameDatas();
    if (m_freeGiftRoutine) StopCoroutine(m_freeGiftRoutine);
    m_freeGiftRoutine = StartCoroutine(CheckFreeGift());
    m_freeGiftWiggle.Kill();
    if (m_freeGiftImageContainer) {
        engine::TweenManager::Instance().KillByTarget(m_freeGiftImageContainer);
        m_freeGiftImageContainer->transform()->SetLocalRotation(0.f);
    }
}

// ---- Hide-UI, bonus drawer, badge ------------------------------------------------------------

void MainPanel::HideUI() {
    if (m_hideUIContainer) m_hideUIContainer->SetActive(!m_hideUIContainer->activeSelf());
}

void MainPanel::ShowUI() { SetShown(m_hideUIContainer, true); }

void MainPanel::SlideBonus(float deltaX, bool open) {
    if (!m_bonusLayout) return;
    // Jumping to the end of a slide in progress puts the drawer at its resting place. The new
    // target is relative to the current x, so starting from halfway would leave it off its track.
    m_bonusSlide.Complete();
    m_bonusSlide.Kill();
    const float x = m_bonusLayout->anchoredPosition().x + deltaX;
    m_bonusSlide = engine::UITweens::AnchorPositionX(m_bonusLayout, x, 0.5f).SetEase(engine::Ease::OutCubic);
    SetInteractable(m_openBonusButton, !open);
    if (m_closeBonusModal) m_closeBonusModal->gameObject()->SetActive(open);
    m_isBonusOpen = open;
}

// Each way only from the other state, so repeated presses never push the drawer off its track.
void MainPanel::OpenBonusLayout() {
    // The width delta is negative: at 1080 wide, 540 + 300 moves the drawer 840 to the right, and
    // closing moves it the same 840 back.
    if (!m_isBonusOpen) SlideBonus(-m_upgradeContainerScreenXDelta * 0.5f + 300.f, true);
}

void MainPanel::CloseBonusLayout() {
    if (m_isBonusOpen) SlideBonus(m_upgradeContainerScreenXDelta * 0.5f - 300.f, false);
}

void MainPanel::CheckMissionsToClaim() {
    if (!ApplicationManager::isInitialized()) return;
    const GameDatas& datas = ApplicationManager::datas();
    int count = 0;
    const int missions = static_cast<int>(ApplicationManager::assets().missions.size());
    for (int i = 0; i < missions; ++i)
        if (datas.GetMissionClaimState(i)) ++count;
    SetShown(m_missionCircle, count > 0);
    if (count > 0 && m_missionCircleNumber) m_missionCircleNumber->SetText(std::to_string(count));
}

// ---- Navigation ------------------------------------------------------------------------------

void MainPanel::OpenClubHouse() {
    if (MainSceneManager* main = scene()) main->OpenClubHouse();
}
void MainPanel::OpenMissions() {
    if (MainSceneManager* main = scene()) main->OpenMissionPanel();
}
void MainPanel::OpenGiftWheel() {
    if (MainSceneManager* main = scene()) main->OpenGiftWheelPopup();
}
void MainPanel::OpenSettings() {
    if (MainSceneManager* main = scene()) main->OpenSettingsPanel();
}
void MainPanel::OpenShop() {
    if (MainSceneManager* main = scene()) main->OpenShop();
}
void MainPanel::OpenDebugPanel() {
    if (MainSceneManager* main = scene()) main->TryOpenPanel<DebugPanel>();
}

// ---- Lifecycle -------------------------------------------------------------------------------

void MainPanel::Bind(PushButton* button, void (MainPanel::*handler)()) {
    if (!button) return;
    button->onClick.Add(this, handler);
    // The id is noted while the button exists; after its destruction the pointer itself could not
    // be asked.
    m_bindings.push_back({button, button->GetInstanceID(), handler});
}

void MainPanel::UnbindAll() {
    // A button may have gone first when the scene is torn down.
    for (const Binding& b : m_bindings)
        if (engine::Object::IsAlive(b.id)) b.button->onClick.Remove(this, b.handler);
    m_bindings.clear();
    // Both sizes bound the loop because the id list is filled in Start and stays empty if the
    // panel goes before that.
    for (size_t i = 0; i < m_upgradeButtons.size() && i < m_upgradeButtonIds.size(); ++i)
        if (m_upgradeButtons[i] && engine::Object::IsAlive(m_upgradeButtonIds[i]))
            m_upgradeButtons[i]->onPurchase.RemoveOwner(this);
    m_upgradeButtonIds.clear();
    if (m_goldenBallDiamondButton && engine::Object::IsAlive(m_goldenBallDiamondButtonId))
        m_goldenBallDiamondButton->onPurchase.RemoveOwner(this);
    m_goldenBallDiamondButtonId = 0;
}

void MainPanel::Awake() {
    // These two events are static and can outlive the panel, so OnDestroy has to remove the same
    // pair.
    MissionCard::checkMissionsCompleteLeft.Add(this, &MainPanel::CheckMissionsToClaim);
    MainSceneManager::OnMissionCanBeClaimed.Add(this, &MainPanel::CheckMissionsToClaim);
    AUIPanel::Awake();
}

void MainPanel::OnEnable() {
    m_waitingForTheScreen = false;  // a wait stopped with the panel
    CheckMissionsToClaim();
    SetArrowSpeed(m_shotArrowSpeed);
    RefreshBalances();
    RefreshGoldenBallCount();
    if (!CheckDailyGift()) CheckOfflineEarning();
}

void MainPanel::Start() {
    m_started = true;
    for (UIShopButton* button : m_upgradeButtons) {
        // A missing button still gets an entry, 0, so that positions in the id list match those in
        // the button list for UnbindAll.
        m_upgradeButtonIds.push_back(button ? button->GetInstanceID() : 0);
        if (button) button->onPurchase.Add(this, &MainPanel::CoinPurchase);
    }
    Bind(m_clubHouseBoutton, &MainPanel::OpenClubHouse);
    Bind(m_missionsButton, &MainPanel::OpenMissions);
    Bind(m_freeGiftButton, &MainPanel::OpenGiftWheel);
    Bind(m_settingsButton, &MainPanel::OpenSettings);
    Bind(m_shopButton, &MainPanel::OpenShop);
    m_freeGiftRoutine = StartCoroutine(CheckFreeGift());
    Bind(m_goldenBallAdButton, &MainPanel::OnBonusGoldenBallVideo);
    Bind(m_goldenBallShortcutButton, &MainPanel::OnGoldenBallVideo);
    if (m_goldenBallDiamondButton) {
        m_goldenBallDiamondButtonId = m_goldenBallDiamondButton->GetInstanceID();
        // Two listeners share the purchase: this one credits ten balls, the next shows the
        // diamonds left and saves.
        m_goldenBallDiamondButton->onPurchase.Add(this, &MainPanel::GetGoldenBall);
        m_goldenBallDiamondButton->onPurchase.Add(this, &MainPanel::DiamondPurchase);
    }
    Bind(m_debugMenuButton, &MainPanel::OpenDebugPanel);
    Bind(m_addMoneyButton, &MainPanel::AddMoney);
    ApplicationManager::onRewardedVideoAvailabilityChange.Add(this, &MainPanel::OnRewardedVideoAvailabilityChange);
    SetVideoButtonsInteractable(ApplicationManager::canWatchRewardedVideo());
    SetBestDistanceFeedbackanchor();
    RefreshTargetDistance();
    // The resting x must be taken while the layout is still; recorded in mid-slide, it would send
    // later slides back to the wrong place.
    if (m_leftLayout) m_upgradeContainerBaseXPosition = m_leftLayout->anchoredPosition().x;
    if (auto* rect = GetComponent<engine::RectTransform>()) m_upgradeContainerScreenXDelta = -rect->rect().width;
    Bind(m_closeBonusButton, &MainPanel::CloseBonusLayout);
    Bind(m_closeBonusModal, &MainPanel::CloseBonusLayout);
    Bind(m_openBonusButton, &MainPanel::OpenBonusLayout);
    Bind(m_hideUIButton, &MainPanel::HideUI);
    ApplicationManager::onUTCTimeUpdated.Add(this, &MainPanel::OnUTCTimeUpdated);
    if (m_bonusLayout) {
        const engine::Vector2 p = m_bonusLayout->anchoredPosition();
        // At 1080 wide the shift is -540 - 300, which takes the drawer from x 410 to -430, out of
        // view. It needs the width measured above.
        m_bonusLayout->SetAnchoredPosition({p.x + m_upgradeContainerScreenXDelta * 0.5f - 300.f, p.y});
    }
    SetShown(m_missionTextContainer, true);
    // If OnEnable already made this check, its flag is down and the call returns without paying
    // twice.
    CheckOfflineEarning();
}

void MainPanel::OnDestroy() {
    MissionCard::checkMissionsCompleteLeft.Remove(this, &MainPanel::CheckMissionsToClaim);
    MainSceneManager::OnMissionCanBeClaimed.Remove(this, &MainPanel::CheckMissionsToClaim);
    ApplicationManager::onRewardedVideoAvailabilityChange.Remove(this, &MainPanel::OnRewardedVideoAvailabilityChange);
    ApplicationManager::onUTCTimeUpdated.Remove(this, &MainPanel::OnUTCTimeUpdated);
    UnbindAll();
    m_freeGiftWiggle.Kill();
    m_leftLayoutSlide.Kill();
    m_bonusSlide.Kill();
    AUIPanel::OnDestroy();
}

// Opened on its own (--panel) the panel became the navigation's current one; it belongs outside it.
void MainPanel::ShowSample() {
    if (UIManager && UIManager->HasPanel(typeid(FakeMainPanel))) {
        // The order matters: the fake panel is opened and made the root, and then this panel is
        // opened again apart from the navigation.
        UIManager->OpenPanel<FakeMainPanel>(true, false);
        UIManager->SetCurrentPanelAsRoot();
        UIManager->OpenPanelAllTime<MainPanel>();
    }
    ResetGame();
}

}  // namespace Game::Scene::MainScene::UI
