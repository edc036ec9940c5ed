#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "AdsManagement/Scripts/RewardedVideoEvent.h"
#include "UI/Popups/AClosablePopup.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class AnimatorController;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Game::Scene::MainScene {
class MainSceneManager;
}

namespace Game::Scene::MainScene::UI {

class MultiplierText;
class RewardBurst;

// The jackpot slot offered by the end-of-round panel once its gauge is full. The multiplier is
// drawn when the popup opens (label 48 of a strip of 50); one pull of the lever costs a rewarded
// video, scrolls the strip onto it and multiplies the round's coins shown on the popup. Closing
// reports the multiplier, and whether the lever was pulled, to the end-of-round panel.
class JackpotPopup : public Game::UI::AClosablePopup {
public:
    static constexpr int kLabelCount = 50;
    static constexpr int kWinningLabel = 48;
    static constexpr int kPreviousLabel = 1;
    // The strip's scroll ends at its height minus this.
    static constexpr float kStripEndOffset = 915.f;

    // Set in the scene.
    Game::UI::PushButton* m_jackpotButton = nullptr;
    Game::UI::PushButton* m_collectButton = nullptr;
    engine::RectTransform* m_panelContainer = nullptr;
    engine::RectTransform* m_sunBurst = nullptr;
    float m_jackpotAnimDuration = 3.f;
    RewardBurst* m_jackpotParticles = nullptr;
    MultiplierText* m_multiplierTemplate = nullptr;
    engine::Color m_blueMultiplierBackgroundColor{0.24f, 0.55f, 1.f, 1.f};
    engine::Color m_greenMultiplierBackgroundColor{0.21f, 0.78f, 0.35f, 1.f};
    engine::RectTransform* m_jackpotStick = nullptr;
    engine::RectTransform* m_jackpotBall = nullptr;
    engine::RectTransform* m_jackpotContainer = nullptr;
    engine::RectTransform* m_multiplierTextContainer = nullptr;
    RewardBurst* m_duringJackpotParticles = nullptr;
    engine::Text* m_finalJackpotMultiplier = nullptr;
    engine::GameObject* m_finalMultiplierBadge = nullptr;  // holds the label; shown once the strip stops
    engine::Text* m_gainText = nullptr;
    RewardBurst* m_jackpotExplosion = nullptr;
    engine::Image* m_endJackpotImage = nullptr;
    std::vector<engine::Animator*> m_leftLightsAnim;
    std::vector<engine::Animator*> m_rightLightsAnim;
    engine::AudioSource* m_leverSound = nullptr;
    engine::AudioSource* m_tickSound = nullptr;  // a label passes the window's middle

    // Mission reports (mission type, value, add), forwarded by the round controller.
    static inline engine::Event<int, int, bool> onMissionUpdate;

    void SetLastEarnedCoin(uint64_t value);
    // Draws the multiplier: ×30 the very first time, else a weighted pick of the configuration.
    int GetJackpotGain();
    int jackpotMultiplier() const { return m_jackpotMultiplier; }
    void SetJackpotMultiplier(int value);
    bool hasPlayedJackpot() const { return m_hasPlayedJackpot; }
    uint64_t lastEarnedCoins() const { return m_lastEarnedCoins; }
    bool isSpinning() const { return m_isSpinning; }
    bool isWon() const { return m_isWon; }
    // The multiplier labels on the strip now, in order.
    std::vector<MultiplierText*> Labels() const;

    void WatchRewardedVideo();
    void OnJackpotRewardedEnd(AdsManagement::RewardedVideoEvent e);
    void LaunchJackpot();
    void OnCollectClick();

    bool IsClosable() override { return m_isClosable; }
    void OnClose() override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void ShowSample() override;

    // The lights' chase: "LightIndex" shifts each bulb's phase, "Speed" paces it, "Stop" dims it.
    static std::shared_ptr<const engine::AnimatorController> LightController();

    static JackpotPopup* Create(engine::RectTransform* parent);

private:
    MainSceneManager* scene() const;
    int DrawMultiplier() const;
    MultiplierText* NewLabel();
    void SetLights(const char* name, float speed);
    void StopLights();
    void SpinSunBurst(float degrees, float duration, bool forever);
    engine::Routine BuildStrip();
    engine::Routine EndAfter(float seconds);
    void JackpotEnd();

    engine::Color m_endJackpotImageBaseColor = engine::Color::white();
    uint64_t m_lastEarnedCoins = 0;
    bool m_isClosable = false;
    bool m_hasPlayedJackpot = false;
    int m_jackpotMultiplier = 10;
    bool m_rewardedVideoRewarded = false;
    // Guards against presses that arrive twice and results that arrive late.
    bool m_videoPending = false;
    bool m_videoAbandoned = false;  // the popup closed while its video played
    bool m_isSpinning = false;
    bool m_isWon = false;
    bool m_isCollecting = false;
    float m_knobRestY = 0.f;
    int m_lastTickRow = 0;
    engine::Sequence m_leverSequence;
    engine::Sequence m_collectSequence;
    engine::Tween m_collectPunch;  // the Collect button's endless wobble, started by m_collectSequence
    engine::Tween m_sunTween;
    uint64_t m_jackpotButtonId = 0, m_collectButtonId = 0;
};

}  // namespace Game::Scene::MainScene::UI
