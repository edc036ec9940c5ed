/*
 * Shows the coins earned while away and pays them once, either as they are or multiplied after a
 * rewarded video. SetEarning starts a count up to the amount; its end unlocks the plain button,
 * while WaitForVideo unlocks the video button when a video is available. A watched video leaves a
 * pending multiplier, which is stamped on the panel and applied before payment. The paths to
 * payment meet in OnCollectCoins, where m_hasCollectCoins stops a second one. m_isOpen tells late
 * video answers and tween callbacks whether there is still a panel to animate.
 */
#include "Scene/MainScene/UI/Popup/OfflineEarningsPopup.h"

#include <limits>
#include <string>

#include "AnalyticsManager.h"
#include "ApplicationManager.h"
#include "GameDatas.h"
#include "Scene/MainScene/MainSceneManager.h"
#include "Scene/MainScene/UI/MainSceneUIManager.h"
#include "Scene/MainScene/UI/Popup/RewardBurst.h"
#include "UI/PushButton.h"
#include "UI/UICurrencyUpdater.h"
#include "UI/UIFactory.h"
#include "UI/UISounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

namespace Game::Scene::MainScene::UI {

using AdsManagement::RewardedVideoEvent;
using engine::Ease;
using engine::Tween;
using engine::UITweens;
using Game::UI::PushButton;
using Game::UI::UIFactory;

namespace {

// Multiplies without wrapping round: the limit is divided first, so with a multiplier of 3 a value
// above 6148914691236517205 returns the largest uint64_t. A multiplier of zero or less counts as
// 1.
uint64_t Times(uint64_t value, int multiplier) {
    const auto m = static_cast<uint64_t>(multiplier > 0 ? multiplier : 1);
    return value > std::numeric_limits<uint64_t>::max() / m ? std::numeric_limits<uint64_t>::max() : value * m;
}

void Interactable(PushButton* button, bool value) {
    if (button) button->SetIsInteractable(value);
}

}  // namespace

// The cast is unchecked, so the popup's UIManager has to be a MainSceneUIManager or null. Callers
// must handle a null result.
MainSceneManager* OfflineEarningsPopup::scene() const {
    auto* ui = static_cast<MainSceneUIManager*>(UIManager);
    return ui ? ui->sceneManager() : nullptr;
}

void OfflineEarningsPopup::Awake() {
    AClosablePopup::Awake();
    if (m_panel) {
        // The resting height has to be read before the panel is moved off screen below, because
        // OnEnable slides back to it.
        m_panelContainerBaseYPosition = m_panel->transform()->localPosition().y;
        // A panel 1920 high, for instance, hides at y -1920.
        m_panelContainerScreenYDelta = -m_panel->rect().height;
    }
    m_collectId = Bind(m_collectCoinsButton, this, &OfflineEarningsPopup::OnCollectCoins);
    m_rewardId = Bind(m_collectCoinsRewardButton, this, &OfflineEarningsPopup::OnCollectRewardedClick);
    if (m_panel) {
        engine::Vector3 p = m_panel->transform()->localPosition();
        m_panel->transform()->SetLocalPosition({p.x, m_panelContainerScreenYDelta, p.z});
    }
}

// The button bindings, the counter's event and the tweens all refer to this object or its panel,
// so they are released before the base class finishes.
void OfflineEarningsPopup::OnDestroy() {
    Unbind(m_collectCoinsButton, m_collectId, this, &OfflineEarningsPopup::OnCollectCoins);
    Unbind(m_collectCoinsRewardButton, m_rewardId, this, &OfflineEarningsPopup::OnCollectRewardedClick);
    if (m_coinGainText) m_coinGainText->onAnimationEndEvent.RemoveOwner(this);
    m_panelTween.Kill();
    m_stampTween.Kill();
    AClosablePopup::OnDestroy();
}

void OfflineEarningsPopup::OnEnable() {
    AClosablePopup::OnEnable();
    m_isOpen = true;
    if (m_panel) {
        engine::Transform* t = m_panel->transform();
        t->SetLocalPosition({t->localPosition().x, m_panelContainerScreenYDelta, 0.f});
        // An earlier slide still running would write the same y as the new one.
        m_panelTween.Kill();
        m_panelTween = Tween::To([t] { return t->localPosition().y; },
                                 [t](float y) {
                                     engine::Vector3 p = t->localPosition();
                                     t->SetLocalPosition({p.x, y, p.z});
                                 },
                                 m_panelContainerBaseYPosition, 0.5f)
                           .SetEase(Ease::OutBack, 1.f)
                           .SetTarget(t);
    }
    // Reopened over an amount that was already counted: it is ready to collect again (the
    // routines of the last opening stopped with it).
    if (m_coinGain > 0 && !m_hasCollectCoins && !m_videoPending && m_coinGainText && !m_coinGainText->isCounting())
        ShowReady();
}

// m_isOpen drops before onClose is raised, so handlers already find the popup closed. Because the
// event is raised here, hiding the object by any route reports it.
void OfflineEarningsPopup::OnDisable() {
    m_isOpen = false;
    m_panelTween.Kill();
    AClosablePopup::OnDisable();
    if (onClose.HasHandlers()) onClose.Invoke();
}

// Plays a tick while the amount counts, at most one per 0.08 seconds and only if the displayed
// number has changed since the last tick.
void OfflineEarningsPopup::Update() {
    if (!m_countSound || !m_coinGainText || !m_coinGainText->isCounting()) return;
    m_tickWait -= engine::Time::deltaTime();
    const uint64_t shown = m_coinGainText->currentDisplayedValue;
    if (shown == m_lastTickValue || m_tickWait > 0.f) return;
    m_lastTickValue = shown;
    m_tickWait = 0.08f;
    m_countSound->PlayOneShot(m_countSound->clip);
}

// ---- the amount ----

void OfflineEarningsPopup::SetEarning(uint64_t offlineEarning) {
    // Stays true until Pay clears it, so an amount shown but not collected is still marked as
    // owed.
    ApplicationManager::oeNeedToBeClaimed = true;
    m_hasCollectCoins = false;
    m_rewardedVideoRewarded = false;
    m_pendingMultiplier = 1;
    const uint64_t old = m_coinGain;
    m_coinGain = offlineEarning;
    if (m_coinGainText) m_coinGainText->UpdateValue(old, offlineEarning, true);
    // Pay resets m_coinGain to 0, so an equal non-zero amount is one that was already presented
    // and not yet paid. It needs no new count, and the buttons keep their state.
    if (old == offlineEarning) return;
    if (m_coinGainText) {
        // A second amount may arrive while the first is still counting; removing first keeps a
        // single subscription.
        m_coinGainText->onAnimationEndEvent.RemoveOwner(this);
        m_coinGainText->onAnimationEndEvent.Add(this, &OfflineEarningsPopup::OnCountEnd);
        m_coinGainText->TriggerUpdate(3.f);
    }
    if (m_multiplierNumberText) m_multiplierNumberText->gameObject()->SetActive(false);
    Interactable(m_collectCoinsButton, false);
    if (m_collectCoinsRewardButton) m_collectCoinsRewardButton->gameObject()->SetActive(true);
    Interactable(m_collectCoinsRewardButton, false);
    // While the popup is closed no routine is started; OnEnable does that through ShowReady once
    // the popup opens.
    if (m_isOpen) StartCoroutine(WaitForVideo());
    // A counter that cannot count (hidden) ends at once.
    if (!m_coinGainText || !m_coinGainText->isCounting()) OnCountEnd();
}

// Unsubscribes itself, so that the later count to the multiplied amount does not unlock the plain
// button again. It also leaves that button locked while a video is pending or after payment.
void OfflineEarningsPopup::OnCountEnd() {
    if (m_coinGainText) m_coinGainText->onAnimationEndEvent.RemoveOwner(this);
    if (!m_hasCollectCoins && !m_videoPending) Interactable(m_collectCoinsButton, true);
}

// Restores the buttons for an amount whose count is over: the plain one works at once, the video
// one only after WaitForVideo has found a video.
void OfflineEarningsPopup::ShowReady() {
    Interactable(m_collectCoinsButton, true);
    if (m_collectCoinsRewardButton) m_collectCoinsRewardButton->gameObject()->SetActive(true);
    Interactable(m_collectCoinsRewardButton, false);
    StartCoroutine(WaitForVideo());
}

engine::Routine OfflineEarningsPopup::WaitForVideo() {
    // The first check comes without delay, then one per second until a video is available.
    Interactable(m_collectCoinsRewardButton, false);
    while (!ApplicationManager::canWatchRewardedVideo()) co_await engine::WaitForSeconds{1.f};
    // The player may have collected or started a video during the wait, so both flags are read
    // again here.
    if (!m_hasCollectCoins && !m_videoPending) Interactable(m_collectCoinsRewardButton, true);
}

// ---- collect ----

void OfflineEarningsPopup::Pay() {
    // Set before any coins move, so a call to OnCollectCoins made from within the payment returns
    // at once.
    m_hasCollectCoins = true;
    const uint64_t amount = m_coinGain;
    if (MainSceneManager* main = scene()) {
        main->AddCoins(amount);
        main->UpdateCurrencies();
    } else {
        // Without a main scene the coins go straight into the saved data, which then has to be
        // written here.
        GameDatas& datas = ApplicationManager::datas();
        const uint64_t coins = datas.coins();
        // Comparing with the limit minus the amount avoids an overflowing sum: a balance 10 below
        // the limit plus 25 coins ends at the limit instead of wrapping to 14.
        datas.SetCoins(coins > std::numeric_limits<uint64_t>::max() - amount ? std::numeric_limits<uint64_t>::max()
                                                                             : coins + amount);
        ApplicationManager::SaveGameDatas();
    }
    engine::Log::Info(engine::Log::Str("offline earnings: collected ", amount, " coins"));
    // With 0 here the next SetEarning counts up from zero, and reopening the popup no longer
    // offers this amount.
    m_coinGain = 0;
    m_pendingMultiplier = 1;
    ApplicationManager::oeNeedToBeClaimed = false;
    // A check that came while it was on show kept this same span: it has been paid now.
    ApplicationManager::needOfflineEarningCheck = false;
}

// Reached from the plain button, from the end of the stamp, from a video that ends after closing,
// and from OnClose. The first call pays and later ones return, until SetEarning brings a new
// amount.
void OfflineEarningsPopup::OnCollectCoins() {
    if (m_hasCollectCoins) return;
    Interactable(m_collectCoinsButton, false);
    Interactable(m_collectCoinsRewardButton, false);
    Game::UI::UISounds::PlayCoinGainSound();
    // Has to come before Pay, which adds m_coinGain as it stands and resets the multiplier. After
    // the stamp the multiplier is already 1 and this changes nothing.
    ApplyMultiplier();
    Pay();
    // The payment is complete by now; what follows is only effects and the closing slide, which a
    // hidden popup skips.
    if (!m_isOpen) return;
    for (RewardBurst* p : m_particles)
        if (p) p->Play();
    if (ApplicationManager::datas().isVibrationActive()) engine::Haptics::Impact(engine::Haptics::Strength::Medium);
    for (RewardBurst* p : m_particles)
        if (p) p->Play();
    if (!m_panel) {
        Close();
        return;
    }
    engine::Transform* t = m_panel->transform();
    m_panelTween.Kill();
    // The panel waits 0.7 seconds for the bursts, drops for 0.5 and then closes the popup, 1.2
    // seconds after the payment.
    m_panelTween = Tween::To([t] { return t->localPosition().y; },
                             [t](float y) {
                                 engine::Vector3 p = t->localPosition();
                                 t->SetLocalPosition({p.x, y, p.z});
                             },
                             m_panelContainerScreenYDelta, 0.5f)
                       .SetEase(Ease::InBack)
                       .SetDelay(0.7f)
                       .SetTarget(t)
                       .OnComplete([this] {
                           // The popup may have been closed by other means during the slide.
                           if (m_isOpen) Close();
                       });
}

// ---- triple with a video ----

void OfflineEarningsPopup::OnCollectRewardedClick() {
    // One request at a time, and none once the amount is paid or a video has been rewarded.
    if (m_hasCollectCoins || m_videoPending || m_rewardedVideoRewarded) return;
    MainSceneManager* main = scene();
    // No video to show: ShowRewarded would never answer, so the buttons stay as they were.
    if (!main || !ApplicationManager::canWatchRewardedVideo()) return;
    Interactable(m_collectCoinsButton, false);
    Interactable(m_collectCoinsRewardButton, false);
    m_rewardedVideoRewarded = false;
    // Set before ShowRewarded, because OnCollectVideoEnd ignores a reward that finds no pending
    // request, even one that arrives during the call.
    m_videoPending = true;
    AnalyticsManager::NewDesignEvent("ads:rewarded:triple_offline_earning:start", false, false, true, false);
    // The popup can be destroyed while the video plays. The callback therefore checks the instance
    // id before it touches the captured pointer.
    const uint64_t id = GetInstanceID();
    main->ShowRewarded(
        [this, id](RewardedVideoEvent e) {
            if (engine::Object::IsAlive(id)) OnCollectVideoEnd(e);
        },
        true, false);
}

// Failed, or Closed without a reward, ends the request and gives both buttons back unless the
// amount is already paid. Rewarded records the multiplier and leads to payment. The processing
// popup comes down in each of these cases.
void OfflineEarningsPopup::OnCollectVideoEnd(RewardedVideoEvent e) {
    auto closeProcessing = [this] {
        if (UIManager) UIManager->CloseProcessingPopup();
    };
    switch (e) {
        case RewardedVideoEvent::Failed:
            m_videoPending = false;
            Interactable(m_collectCoinsButton, !m_hasCollectCoins);
            Interactable(m_collectCoinsRewardButton, !m_hasCollectCoins);
            closeProcessing();
            AnalyticsManager::NewDesignEvent("ads:rewarded:triple_offline_earning:fail", false, false, true, false);
            return;
        case RewardedVideoEvent::Rewarded:
            if (!m_videoPending || m_hasCollectCoins) return;  // one tripling per amount
            m_videoPending = false;
            m_rewardedVideoRewarded = true;
            // Kept apart from m_coinGain until ApplyMultiplier, so whichever path pays first, the
            // stamp's or the closing one, multiplies exactly once.
            m_pendingMultiplier = kVideoMultiplier;
            if (MainSceneManager* main = scene()) main->rewardedShown = true;
            AnalyticsManager::NewDesignEvent("ads:rewarded:triple_offline_earning:end", false, false, true, false);
            AnalyticsManager::NewDesignEvent("rewarded_shown", false, true, false, false);
            AnalyticsManager::NewDesignEvent("rewarded_triple_OE", false, true, false, false);
            AnalyticsManager::NewDesignEvent("rewarded_shown", "source", std::string("rewarded_triple_OE"), false);
            closeProcessing();
            // Closed while the video played: the watched tripling is paid at once.
            if (m_isOpen)
                AnimateRewardMutliplierText("x3", kVideoMultiplier);
            else
                OnCollectCoins();
            return;
        case RewardedVideoEvent::Closed:
            // A Closed that follows Rewarded must not unlock the buttons while the stamp and the
            // final count are running.
            if (m_rewardedVideoRewarded) return;
            m_videoPending = false;
            Interactable(m_collectCoinsButton, !m_hasCollectCoins);
            Interactable(m_collectCoinsRewardButton, !m_hasCollectCoins);
            closeProcessing();
            return;
        default:
            return;
    }
}

// Folds the pending multiplier into the amount, then resets it to 1 so that a second call has no
// effect. With a multiplier of 3, 1234 becomes 3702, and the call made later by OnCollectCoins
// leaves it at 3702.
void OfflineEarningsPopup::ApplyMultiplier() {
    if (m_pendingMultiplier <= 1) return;
    m_coinGain = Times(m_coinGain, m_pendingMultiplier);
    m_pendingMultiplier = 1;
}

// Shrinks the label from 20 times its size to normal in 0.3 seconds, like a stamp coming down,
// then counts up to the multiplied amount and collects it. Without a label the payment follows
// directly.
void OfflineEarningsPopup::AnimateRewardMutliplierText(const std::string& text, int multiplier) {
    if (!m_multiplierNumberText) {
        OnCollectCoins();
        return;
    }
    m_multiplierNumberText->SetText(text);
    m_multiplierNumberText->gameObject()->SetActive(true);
    engine::Transform* t = m_multiplierNumberText->transform();
    t->SetLocalScale({20.f, 20.f, 1.f});
    m_stampTween.Kill();
    m_stampTween = UITweens::Scale(t, 1.f, 0.3f).SetEase(Ease::InSine).OnComplete([this, multiplier] {
        // Closing the popup pays a rewarded video at once, so a stamp that ends after that has
        // nothing left to do.
        if (m_hasCollectCoins || !m_isOpen) return;
        if (ApplicationManager::datas().isVibrationActive()) engine::Haptics::Impact(engine::Haptics::Strength::Light);
        if (m_coinGainText) {
            // Must run before ApplyMultiplier changes m_coinGain. The other way round, 1234 times
            // 3 would be displayed as a count from 3702 to 11106.
            m_coinGainText->UpdateValue(m_coinGain, Times(m_coinGain, multiplier), true);
            m_coinGainText->TriggerUpdate(1.f);
        }
        m_pendingMultiplier = multiplier;
        ApplyMultiplier();
        // The delay equals the 1 second count started above, so the panel leaves once the full
        // amount has been shown.
        StartCoroutine(CollectAfter(1.f));
    });
}

// If the popup closes during the wait, OnClose makes the payment instead, and m_hasCollectCoins
// keeps the two from both paying.
engine::Routine OfflineEarningsPopup::CollectAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    OnCollectCoins();
}

// ---- close ----

void OfflineEarningsPopup::OnClose() {
    // A tripling already watched is paid even when the popup closes before its stamp ends.
    if (m_rewardedVideoRewarded && !m_hasCollectCoins) OnCollectCoins();
    m_rewardedVideoRewarded = false;
    // A video still playing keeps its request: watched to the end it pays the tripled amount
    // then, and any answer takes the processing popup down.
    m_stampTween.Kill();
    AClosablePopup::OnClose();
}

// Goes through SetEarning like a real amount, so a sample can be collected and marks a claim as
// due.
void OfflineEarningsPopup::ShowSample() { SetEarning(1234); }

// ---- layout ----

OfflineEarningsPopup* OfflineEarningsPopup::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UIFactory::Fill("OfflineEarningsPopup", parent);
    UIFactory::Veil(root);
    // The sliding panel covers the screen, so minus its height is just off the bottom edge.
    engine::RectTransform* panel = UIFactory::Fill("Panel", root);
    auto* popup = root->gameObject()->AddComponent<OfflineEarningsPopup>();
    popup->m_panel = panel;

    engine::RectTransform* sun = UIFactory::Node("SunBurst", panel, {0.5f, 0.5f}, {0.f, 120.f}, {1200.f, 1200.f});
    UIFactory::Picture(sun, "fx_sunburst", engine::Color(1.f, 0.9f, 0.5f, 0.35f))->raycastTarget = false;
    engine::RectTransform* frame = UIFactory::Frame(panel, "Welcome back!", {920.f, 1160.f});
    popup->m_closeButton = UIFactory::Button(frame, "Close", "", UIFactory::ButtonStyle::Round, {1.f, 1.f},
                                             {-40.f, -20.f}, {140.f, 140.f}, "ui_icon_close");
    UIFactory::Label(UIFactory::Node("Away", frame, {0.5f, 1.f}, {0.f, -230.f}, {780.f, 140.f}),
                     "While you were away,\nyour golfers kept playing!", 48, UIFactory::kInkSoft)
        ->lineSpacing = 1.1f;

    engine::RectTransform* coins = UIFactory::Node("Coins", frame, {0.5f, 0.5f}, {0.f, 170.f}, {220.f, 220.f});
    UIFactory::Picture(coins, "ui_icon_coin")->preserveAspect = true;
    engine::RectTransform* amountPlate = UIFactory::Node("Amount", frame, {0.5f, 0.5f}, {0.f, -40.f}, {640.f, 170.f});
    UIFactory::Picture(amountPlate, "ui_panel", engine::Color(0.24f, 0.27f, 0.55f, 1.f));
    engine::RectTransform* amountText = UIFactory::Fill("Text", amountPlate, 16.f);
    // The amount can grow very long, so the font shrinks to stay inside the plate.
    UIFactory::Label(amountText, "0", 100, UIFactory::kCoin)->resizeTextForBestFit = true;
    popup->m_coinGainText = amountText->gameObject()->AddComponent<Game::UI::UICurrencyUpdater>();

    engine::RectTransform* stamp = UIFactory::Node("Stamp", frame, {0.5f, 0.5f}, {240.f, 200.f}, {240.f, 200.f});
    stamp->transform()->SetLocalRotation(-14.f);
    popup->m_multiplierNumberText = UIFactory::Label(stamp, "x3", 140, engine::Color(1.f, 0.36f, 0.3f, 1.f));
    // Hidden until AnimateRewardMutliplierText shows it; SetEarning hides it again for a new
    // amount.
    stamp->gameObject()->SetActive(false);

    popup->m_collectCoinsRewardButton =
        UIFactory::Button(frame, "CollectX3", "Collect x3", UIFactory::ButtonStyle::Secondary, {0.5f, 0.f},
                          {0.f, 350.f}, {620.f, 170.f}, "ui_icon_play_video");
    popup->m_collectCoinsButton = UIFactory::Button(frame, "Collect", "Collect", UIFactory::ButtonStyle::Primary,
                                                    {0.5f, 0.f}, {0.f, 150.f}, {560.f, 180.f}, "ui_icon_coin");
    // Both buttons start locked: the end of the count unlocks this one, WaitForVideo the other.
    popup->m_collectCoinsButton->SetIsInteractable(false);
    popup->m_collectCoinsRewardButton->SetIsInteractable(false);
    // Index 0 is the faster coin burst, index 1 the slower star burst tinted in the coin colour.
    // OnCollectCoins plays both.
    for (int i = 0; i < 2; ++i) {
        RewardBurst* burst = RewardBurst::Create(panel, i == 0 ? "CoinBurst" : "SparkleBurst", {0.f, 170.f},
                                                 i == 0 ? "particle_coin" : "particle_star", i == 0 ? 30 : 18);
        burst->speed = i == 0 ? 1400.f : 1000.f;
        burst->lifetime = 1.1f;
        if (i == 1) burst->color = UIFactory::kCoin;
        popup->m_particles[i] = burst;
    }
    popup->m_countSound = engine::GameObject::Create("CountSound", root->gameObject())->AddComponent<engine::AudioSource>();
    popup->m_countSound->clip = engine::AudioClip::Load("coin_tick");
    popup->m_countSound->SetVolume(0.45f);
    // Left hidden; the slide up starts in OnEnable when the popup is shown.
    root->gameObject()->SetActive(false);
    return popup;
}

}  // namespace Game::Scene::MainScene::UI
