#pragma once
#include <cstdint>

#include "AdsManagement/Scripts/RewardedVideoEvent.h"
#include "UI/Popups/AClosablePopup.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class AudioSource;
class RectTransform;
class Text;
}  // namespace engine

namespace Game::UI {
class UICurrencyUpdater;
}

namespace Game::Scene::MainScene {
class MainSceneManager;
}

namespace Game::Scene::MainScene::UI {

class RewardBurst;

// The coins earned while away: counted up over 3 s, then collected once, or tripled with a
// rewarded video. While they wait, ApplicationManager::oeNeedToBeClaimed keeps the leave time
// from moving, so an amount not collected is counted again at the next return, never lost.
class OfflineEarningsPopup : public Game::UI::AClosablePopup {
public:
    static constexpr int kVideoMultiplier = 3;

    // Set in the scene.
    engine::RectTransform* m_panel = nullptr;
    RewardBurst* m_particles[2] = {nullptr, nullptr};
    Game::UI::UICurrencyUpdater* m_coinGainText = nullptr;
    Game::UI::PushButton* m_collectCoinsButton = nullptr;
    Game::UI::PushButton* m_collectCoinsRewardButton = nullptr;
    engine::Text* m_multiplierNumberText = nullptr;
    engine::AudioSource* m_countSound = nullptr;  // ticks while the amount counts up

    // Raised each time the popup is hidden, however it closed (collect, close button, back, or
    // another popup taking its place), after any payment: the home panel refreshes its balances
    // and may ask about the reminder notification then.
    engine::Event<> onClose;

    void SetEarning(uint64_t offlineEarning);
    uint64_t coinGain() const { return m_coinGain; }
    bool hasCollectCoins() const { return m_hasCollectCoins; }

    void OnCollectCoins();
    void OnCollectRewardedClick();
    void OnCollectVideoEnd(AdsManagement::RewardedVideoEvent e);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnClose() override;
    void ShowSample() override;

    static OfflineEarningsPopup* Create(engine::RectTransform* parent);

private:
    MainSceneManager* scene() const;
    void OnCountEnd();
    void ShowReady();
    void Pay();
    void ApplyMultiplier();
    void AnimateRewardMutliplierText(const std::string& text, int multiplier);
    engine::Routine WaitForVideo();
    engine::Routine CollectAfter(float seconds);

    uint64_t m_coinGain = 0;
    float m_panelContainerBaseYPosition = 0.f;
    float m_panelContainerScreenYDelta = 0.f;
    bool m_rewardedVideoRewarded = false;
    bool m_hasCollectCoins = false;
    // A watched video's multiplier not yet applied to m_coinGain (1 when none).
    int m_pendingMultiplier = 1;
    bool m_videoPending = false;
    bool m_isOpen = false;
    uint64_t m_lastTickValue = 0;
    float m_tickWait = 0.f;
    engine::Tween m_panelTween;
    engine::Tween m_stampTween;
    uint64_t m_collectId = 0, m_rewardId = 0;
};

}  // namespace Game::Scene::MainScene::UI
