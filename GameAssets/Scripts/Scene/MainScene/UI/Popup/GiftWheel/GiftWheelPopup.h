#pragma once
#include <cstdint>
#include <vector>

#include "AdsManagement/Scripts/RewardedVideoEvent.h"
#include "UI/Popups/AClosablePopup.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {
class AudioSource;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Game::Scene::MainScene {
class MainSceneManager;
}

namespace Game::Scene::MainScene::UI {

class GiftWheelCard;
class RewardBurst;

// The free gift: a wheel of eight cards spun once every four hours of trusted time. While the
// cooldown runs it shows the time left and offers a video that halves it; a spin turns the wheel
// for 3 s, grants the card that stops under the pointer and offers a second spin for a video.
class GiftWheelPopup : public Game::UI::AClosablePopup {
public:
    static constexpr int32_t kCooldownSeconds = 14400;
    static constexpr float kSpinDuration = 3.f;

    // Set in the scene.
    engine::RectTransform* m_container = nullptr;
    Game::UI::PushButton* m_spinButton = nullptr;
    Game::UI::PushButton* m_divideTimeButton = nullptr;
    Game::UI::PushButton* m_collectButton = nullptr;
    Game::UI::PushButton* m_collectX2Button = nullptr;
    engine::Text* m_wheelReadyText = nullptr;
    engine::Text* m_timeRemainingText = nullptr;
    engine::Text* m_timeRemaining2Text = nullptr;
    engine::GameObject* m_wheelHide = nullptr;
    engine::RectTransform* m_giftWheel = nullptr;
    engine::RectTransform* m_sunBurst = nullptr;
    engine::RectTransform* m_closeButtonContainer = nullptr;
    engine::Image* m_background = nullptr;
    float m_backgroundAlpha = 1.f;  // the backdrop's alpha as built
    engine::Tween m_backdropTween;
    engine::GameObject* m_wheelGiftParent = nullptr;
    std::string m_goldSprite = "ui_icon_coin";
    std::string m_diamondSprite = "ui_icon_diamond";
    engine::AnimationCurve m_spinCurve;
    RewardBurst* m_giftParticles = nullptr;
    GiftWheelCard* m_endWheelGift = nullptr;
    engine::AudioSource* m_tickSound = nullptr;  // a card passes the pointer

    // Mission reports (mission type, value, add), forwarded by the round controller.
    static inline engine::Event<int, int, bool> onMissionUpdate;

    // Seconds left of the cooldown at the trusted time: never more than the cooldown itself (a
    // clock that went back), 0 or less once the spin is ready.
    static int32_t RemainingSeconds();
    // "{0:D2}:{1:D2}:{2:D2}" of a number of seconds.
    static std::string FormatTime(uint32_t seconds);
    // The index of the card under the pointer for the wheel's cards' world angles (degrees): the
    // card within 22.5° of 0°, the later one on a boundary; -1 when none.
    static int CardAtPointer(const std::vector<float>& worldAngles);

    bool freeGiftActivated() const { return m_freeGiftActivated; }
    bool isSpinning() const { return m_isSpinning; }
    int giftIndex() const { return m_giftIndex; }
    const std::vector<GiftWheelCard*>& wheelGifts() const { return m_wheelGifts; }

    void Spin();
    void DivideTime();
    void Collect();
    void CollectX2();
    void OnCloseButtonPressed() override;
    void RequestVideo(void (GiftWheelPopup::*handler)(AdsManagement::RewardedVideoEvent));
    void OnRespinVideoEnd(AdsManagement::RewardedVideoEvent e);
    void OnDivideVideoEnd(AdsManagement::RewardedVideoEvent e);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void ShowSample() override;

    static GiftWheelPopup* Create(engine::RectTransform* parent);

private:
    MainSceneManager* scene() const;
    void InitGift(GiftWheelCard* card, int index, float angle) const;
    void StartSpin();
    void StopSpin();
    void Grant(int index);
    void SpinSunBurst(float secondsPerTurn);
    void SetInteractable(Game::UI::PushButton* button, bool value);
    void OnRewardedVideoAvailabilityChange(bool available);
    void HideGift(bool thenClose);
    // After a respin video that gave nothing: the gift and the dimmed backdrop come back.
    void BringGiftBack();
    void ShowPresentation(bool shown);
    engine::Routine Countdown();
    engine::Routine PresentGift();

    std::vector<GiftWheelCard*> m_wheelGifts;
    bool m_isRewarded = false;
    int m_giftIndex = 0;
    bool m_freeGiftActivated = false;
    engine::Sequence m_openSequence;
    engine::Sequence m_endSpinWheelSequence;
    engine::Sequence m_endSpinGiftSequence;
    engine::Sequence m_hideSequence;
    engine::Tween m_spinTween;
    engine::Tween m_sunTween;
    // Guards against presses that arrive twice, mid-spin or while a video is out.
    bool m_isSpinning = false;
    bool m_spinIsFree = false;
    bool m_freeSpinUsed = false;
    int m_lastTickSector = 0;
    bool m_isClosing = false;
    bool m_isOpen = false;
    bool m_respinPending = false;
    bool m_dividePending = false;
    uint64_t m_spinId = 0, m_divideId = 0, m_collectId = 0, m_respinId = 0;
};

}  // namespace Game::Scene::MainScene::UI
