#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AdsManagement/Scripts/RewardedVideoEvent.h"
#include "UI/AUIPanel.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace engine {
class AnimatorController;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Game::UI {
class AUIPopup;
class PushButton;
class UIShopButton;
}  // namespace Game::UI

namespace Game::Scene::MainScene {
class MainSceneManager;
}

namespace Game::Scene::MainScene::UI {

class DailyGiftPopup;

// The home screen's heads-up display, shown for the whole life of the main scene. At home: the
// balances, the planet's best distance against its next goal, the upgrade buttons, the golden-ball
// offers, the navigation buttons and the swinging aiming arrow (its animator's float
// "ShotArrowSpeed" sets the pace). During a round: the distance travelled against the goal. It
// also grants the daily gift, starts the offline-earnings popup and keeps the free-gift countdown.
class MainPanel : public Game::UI::AUIPanel {
public:
    // Set in the scene.
    std::vector<Game::UI::UIShopButton*> m_upgradeButtons;
    Game::UI::UIShopButton* m_goldenBallDiamondButton = nullptr;
    Game::UI::PushButton* m_goldenBallAdButton = nullptr;
    Game::UI::PushButton* m_goldenBallShortcutButton = nullptr;
    // The golden-ball launches left, on the shortcut and bonus buttons (hidden at none).
    std::vector<engine::Text*> m_goldenBallCountTexts;
    Game::UI::PushButton* m_shopButton = nullptr;
    Game::UI::PushButton* m_clubHouseBoutton = nullptr;
    Game::UI::PushButton* m_missionsButton = nullptr;
    Game::UI::PushButton* m_settingsButton = nullptr;
    Game::UI::PushButton* m_freeGiftButton = nullptr;
    Game::UI::PushButton* m_hideUIButton = nullptr;
    engine::GameObject* m_hideUIContainer = nullptr;
    Game::UI::PushButton* m_openBonusButton = nullptr;
    Game::UI::PushButton* m_closeBonusButton = nullptr;
    Game::UI::PushButton* m_closeBonusModal = nullptr;
    engine::RectTransform* m_bonusLayout = nullptr;
    engine::GameObject* m_missionCircle = nullptr;
    engine::Text* m_missionCircleNumber = nullptr;
    engine::GameObject* m_blockRaycast = nullptr;
    engine::RectTransform* m_shotArrow = nullptr;
    float m_shotArrowSpeed = 1.f;
    // The ring the arrow swings over, its perfect window marked; shown while the arrow aims.
    engine::GameObject* m_shotGauge = nullptr;
    engine::Text* m_coinText = nullptr;
    engine::Text* m_diamondText = nullptr;
    engine::Text* m_bestDistanceText = nullptr;
    engine::RectTransform* m_bestDistanceFeedbackContainer = nullptr;
    engine::RectTransform* m_bestDistanceFeedbackLayout = nullptr;
    engine::AnimationCurve m_bestScoreYpositionCurve;
    engine::GameObject* m_currentDistance = nullptr;
    engine::Text* m_currentDistanceMiddleText = nullptr;
    engine::RectTransform* m_currentDistanceFeedbackContainer = nullptr;
    engine::RectTransform* m_currentDistanceBallLine = nullptr;
    engine::RectTransform* m_currentDistanceLine = nullptr;
    engine::Text* m_currentDistanceGoalText = nullptr;  // the goal at the round gauge's end
    engine::Image* m_gaugeFill = nullptr;                // the best distance's share of the goal
    engine::Text* m_distanceTargetText = nullptr;
    engine::Text* m_nextCharacterUnlockText = nullptr;
    engine::GameObject* m_missionTextContainer = nullptr;
    engine::GameObject* m_gauge = nullptr;
    engine::RectTransform* m_leftLayout = nullptr;
    engine::GameObject* m_rightLayout = nullptr;
    engine::RectTransform* m_freeGiftImageContainer = nullptr;
    Game::UI::PushButton* m_debugMenuButton = nullptr;
    Game::UI::PushButton* m_addMoneyButton = nullptr;

    // Write-only displays.
    void SetCoins(uint64_t value);
    void SetDiamonds(int value);
    int bestDistance() const { return m_bestDistance; }
    void SetBestDistance(int value);
    void SetTargetDistance(int value);

    // The arrow's local rotation about the view axis, degrees.
    float GetShotAngle() const;
    // Freezes the arrow and clears the home controls away.
    void StopArrow();
    void OnStartGame();
    void ResetGame();
    // The in-round gauge: anchors at `anchor` (progress, 1), the distance as "n0" + " ft".
    void UpdateCurrentDistance(engine::Vector2 anchor, int distance);

    // Balances and button states from the store.
    void CoinPurchase();
    // The upgrade buttons re-read the selected planet's levels and prices: a planet change from
    // the club house leaves them shown, so no showing would.
    void RefreshUpgradeButtons();
    void DiamondPurchase();
    // Golden-ball launches granted: `amount` more, the golden ball selected.
    void OnGoldenBallPurchase(int amount);
    // Shows the golden-ball launches left; `gained` pops the counts and plays the gain sound.
    void RefreshGoldenBallCount(bool gained = false);
    void ResetFreeGift();
    // Toggles the home controls' container; ShowUI shows it.
    void HideUI();
    void ShowUI();
    void CheckMissionsToClaim();
    void CheckOfflineEarning();
    // Grants the daily gift on a new UTC day; whether it did.
    bool CheckDailyGift();
    void OpenBonusLayout();
    void CloseBonusLayout();

    bool isActivated() const { return m_isActivated; }
    bool isBonusOpen() const { return m_isBonusOpen; }
    bool freeGiftActivated() const { return m_freeGiftActivated; }

    // The offline earning for `awaySeconds` away at the given upgrade prices: none under five
    // minutes; otherwise the hours away (at most 48) × the prices' mean × 12 ÷ 100.
    static uint64_t OfflineEarning(int64_t awaySeconds, uint64_t strengthPrice, uint64_t speedPrice,
                                   uint64_t bouncePrice);
    // The free-gift button's text for `remaining` seconds: "{0:D2}h{1:D2}m", or "Ready" at 0.
    static std::string FreeGiftText(int32_t remaining);
    // The seconds left before the free gift (4 h after the last one).
    static int32_t FreeGiftRemaining(uint32_t lastFreeGiftTime, uint32_t now);

    // The arrow's swing: 0° to 60° and back, paced by "ShotArrowSpeed".
    static std::shared_ptr<const engine::AnimatorController> ArrowController();
    static constexpr float arrowMaxAngle = 60.f;
    static constexpr float arrowSwingPeriod = 2.f;  // seconds for 0° → 60° → 0° at speed 1
    static constexpr uint64_t goldenBallDiamondPrice = 50;
    static constexpr int freeGiftCooldownSeconds = 14'400;

    // The whole layout under `root` (the canvas), hidden; the arrow swings from `ballOnScreen`
    // (reference pixels from the bottom left) inside `arrowFeedback`, which the caller keeps.
    static MainPanel* Create(engine::RectTransform* root, engine::Vector2 ballOnScreen,
                             engine::RectTransform** arrowFeedback);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void ShowSample() override;

private:
    MainSceneManager* scene() const;
    void SetArrowSpeed(float speed);
    void SetBestDistanceFeedbackanchor();
    void RefreshTargetDistance();
    void RefreshBalances();
    // What the purchase buttons leave out of the stored balances while the display does.
    void SetBalancesNotShown(uint64_t coins, uint64_t diamonds);
    void SetHomeButtonsInteractable(bool value);
    void SetVideoButtonsInteractable(bool value);
    void SetUpgradesInteractable(bool value);
    void OnRewardedVideoAvailabilityChange(bool value);
    void OnUTCTimeUpdated();
    void OnOfflineEarningsPopupClosed();
    void OnDailyGiftClosed();
    bool IsDailyGiftShown() const;
    // A popup other than `closing` (one whose close handlers are running) is on screen, or the
    // processing popup of a video.
    bool IsPopupShown(const Game::UI::AUIPopup* closing) const;
    void CheckOfflineEarningBeside(const Game::UI::AUIPopup* closing);
    // The daily gift and the offline earnings, once nothing is open and the player is at home.
    void WaitForTheScreenToClear();
    engine::Routine GrantWhenTheScreenIsClear();
    void GetGoldenBall();
    void OnGoldenBallVideo();
    void OnBonusGoldenBallVideo();
    void OnGoldenBallVideoEvent(const std::string& placement, const std::string& ownEvent,
                                AdsManagement::RewardedVideoEvent e);
    void SlideBonus(float deltaX, bool open);
    void OpenDebugPanel();
    void AddMoney();
    void OpenClubHouse();
    void OpenMissions();
    void OpenGiftWheel();
    void OpenSettings();
    void OpenShop();
    void Bind(Game::UI::PushButton* button, void (MainPanel::*handler)());
    void UnbindAll();
    engine::Routine CheckFreeGift();

    struct Binding {
        Game::UI::PushButton* button;
        uint64_t id;
        void (MainPanel::*handler)();
    };
    std::vector<Binding> m_bindings;
    std::vector<uint64_t> m_upgradeButtonIds;
    uint64_t m_goldenBallDiamondButtonId = 0;
    float m_upgradeContainerBaseXPosition = 0.f;
    float m_upgradeContainerScreenXDelta = 0.f;
    bool m_isBonusOpen = false;
    bool m_freeGiftActivated = false;
    bool m_isActivated = true;
    bool m_started = false;
    bool m_videoRequested = false;  // a golden-ball video is under way
    // The daily gift's popup while it is up: the offline-earnings check waits for it.
    DailyGiftPopup* m_dailyGiftPopup = nullptr;
    uint64_t m_dailyGiftPopupId = 0;
    bool m_waitingForTheScreen = false;  // a gift or offline earnings wait for a popup to go
    int m_bestDistance = 0;
    engine::RoutineHandle m_freeGiftRoutine{};
    engine::Tween m_freeGiftWiggle;
    engine::Tween m_leftLayoutSlide;
    engine::Tween m_bonusSlide;
};

}  // namespace Game::Scene::MainScene::UI
