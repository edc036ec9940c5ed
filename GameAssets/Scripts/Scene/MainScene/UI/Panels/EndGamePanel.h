#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AdsManagement/Scripts/RewardedVideoEvent.h"
#include "Game/Entities/WorldElement.h"
#include "Game/GameManager.h"
#include "Helpers/TextResizer.h"
#include "UI/AUIPanel.h"
#include "UI/UIParticles.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

class FeedbackManager;

namespace engine {
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

namespace Game::UI {
class AUIPopup;
class PushButton;
class UICurrencyUpdater;
}  // namespace Game::UI

namespace Game::Scene::MainScene {
class MainSceneManager;
}

namespace Game::Scene::MainScene::UI {

// The end-of-round screen: slides in from the bottom, names what happened, counts the round's
// coins up with the hole multiplier, checks the planet's distance goal (a character or the next
// planet), advances the jackpot gauge and offers to collect, to triple with a rewarded video or
// to play the jackpot. The coins are paid once per round whatever is pressed, however often;
// then the unlock popup follows, or the next round.
class EndGamePanel : public Game::UI::AUIPanel {
public:
    // Set in the scene (Create).
    FeedbackManager* feedback = nullptr;  // found through the round controller when not set
    engine::RectTransform* m_panelContainer = nullptr;
    engine::RectTransform* m_topSunBurst = nullptr;
    Game::UI::UIParticles* m_topParticles = nullptr;
    Game::UI::PushButton* m_collectCoinsButton = nullptr;
    Game::UI::PushButton* m_collectCoinsRewardButton = nullptr;
    Game::UI::UICurrencyUpdater* m_coinGainText = nullptr;
    engine::Text* m_endGameTooltipText = nullptr;
    engine::Text* m_holeMultiplierText = nullptr;
    engine::Text* m_multiplierNumberText = nullptr;
    engine::Image* m_goldenBallMultiplierImage = nullptr;
    Game::UI::UIParticles* m_goldenBallParticles = nullptr;
    Game::UI::UIParticles* m_characterUnlockParticles = nullptr;
    engine::Image* m_birdImage = nullptr;
    std::vector<std::shared_ptr<engine::Sprite>> m_birdImages;
    std::vector<Game::Helpers::TextResizer> m_textToResize;
    engine::Image* m_jackpotFillBar = nullptr;
    engine::RectTransform* m_jackpotFillBarParticlesContainer = nullptr;
    Game::UI::PushButton* m_jackpotButton = nullptr;
    Game::UI::UIParticles* m_jackpotButtonParticles = nullptr;
    // The look of the sparkle made at the gauge's edge each time it advances.
    std::shared_ptr<Game::UI::UIParticles::Look> m_jackpotFillBarParticles;
    // Own additions: the badge of a round without a hole, its tint per landing, the gauge count,
    // and the veil behind the body.
    engine::Image* m_landingImage = nullptr;
    engine::Image* m_landingIcon = nullptr;
    engine::Text* m_jackpotCountText = nullptr;
    engine::Text* m_jackpotTitle = nullptr;
    engine::Image* m_veil = nullptr;
    engine::RectTransform* m_stamp = nullptr;
    engine::RectTransform* m_jackpotFillMask = nullptr;  // shows the filled part of the gauge's bar

    // Raised when a round unlocks a character (the club house listens).
    static inline engine::Event<int> onCharacterUnlocked;

    void SetScore(int score, int earnedCoins, int earnedDiamonds, GameManager::HoleScores holeScore,
                  WorldElement::WorldElementType elementType);
    // Slides the body out; the seconds it takes.
    float Close();
    void OnCloseJackpotPopup(int jackpotMultiplier, bool hasPlayedJackpot);
    bool OnBackAction() override;
    void OnResetGame();
    void ShowSample() override;

    // What the player sees, for the built-in player and tests.
    uint64_t coinGain() const { return m_coinGain; }
    int holeScoreMultiplier() const { return m_holeScoreMultiplier; }
    bool isJackpotReady() const { return m_isJackpotReady; }
    bool hasCollected() const { return m_collected; }
    // The coin amount is still counting up (hole multiplier or stamp), or the body still sliding.
    bool isAnimating() const;

    // The screen, hidden, under `parent` (a full-screen UI object).
    static EndGamePanel* Create(engine::RectTransform* parent);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    MainSceneManager* Scene() const;
    void FirstRun();
    void UpdateJackpotProgression();
    void UnlockJackpotButton();
    void CheckGoal(int score);
    void AnimateHoleMutliplierText();
    void HoleCoinMultiplier();
    void AnimateRewardMutliplierText(const std::string& text, int multiplier);
    void CollectCoinMultiplier(uint64_t from);
    void PayLateTriple();
    void OnEarlierRoundVideoEvent(AdsManagement::RewardedVideoEvent event);
    void OnCollectCoins();
    void OnCollectRewardedClick();
    void OnRewardedEvent(AdsManagement::RewardedVideoEvent event);
    void OnJackpotClick();
    void OnOtherPopupClosed(Game::UI::AUIPopup* popup);
    void SetChoiceInteractable(bool collect, bool triple, bool jackpot);
    void SetShown(engine::Component* component, bool shown);
    void ShowTriple(bool shown);
    void SetGaugeFill(float fill);
    void SetBarFill(float fill);
    engine::Routine FollowUp();
    engine::Routine CollectAfter(float seconds);
    engine::Routine ResizeTextsAfterFirstFrame();
    engine::Routine SparkleGaugeAtEndOfFrame();
    void KillTweens();

    int m_holeScoreMultiplier = 1;
    uint64_t m_coinGain = 0;
    bool m_isJackpotReady = false;
    float m_endPanelContainerBaseYPosition = 0.f;
    float m_endPanelContainerScreenYDelta = 0.f;
    bool m_rewardedVideoRewarded = false;

    bool m_firstRunDone = false;
    bool m_textsResized = false;
    bool m_collected = false;        // the round's coins are paid
    bool m_multiplying = false;      // a stamp multiplies the coins and collects by itself
    bool m_waitingForVideo = false;  // a rewarded video was asked for and has not answered
    bool m_waitingForFollowUp = false;
    bool m_resetRequested = false;
    uint64_t m_videoRequest = 0;     // which request the outcome belongs to
    // A triple video still playing when the next round's panel opened, for coins already
    // collected at x1: its request and those coins.
    uint64_t m_lateTripleRequest = 0;
    uint64_t m_lateTripleCoins = 0;
    std::vector<std::pair<Game::UI::AUIPopup*, uint64_t>> m_followUpPopups;
    engine::Tween m_slideTween;
    engine::Tween m_fillTween;
    engine::Tween m_barScaleTween;
    engine::Tween m_labelTween;
    engine::Tween m_stampTween;
};

}  // namespace Game::Scene::MainScene::UI
