#pragma once
#include <cstdint>
#include <string>

#include "AdsManagement/Scripts/RewardedVideoEvent.h"
#include "Game/GameManager.h"
#include "UI/AUIPanel.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Sequence.h"

namespace engine {
class AudioSource;
class Image;
class RectTransform;
}  // namespace engine
namespace MobileJoyPad {
class ShotArea;
}
class TutoThumbMovement;
class WordAnimator;

namespace Game::UI {
class PushButton;
class UIParticleBurst;
}  // namespace Game::UI

namespace Game::Scene::MainScene {
class MainSceneManager;
}

namespace Game::Scene::MainScene::UI {

// The panel of a round in play, over the course (the home panel keeps the distance gauge). It
// shows the putting tutorial on the first green, offers one more chance for a rewarded video
// after a missed putt, and celebrates a hole with its word, badge, banner, sun-burst and, for an
// Albatros, fireworks. The back action does nothing while it is current.
class GamePanel : public Game::UI::AUIPanel {
public:
    // Set in the scene.
    MobileJoyPad::ShotArea* m_shotArea = nullptr;  // found through the main scene when not set
    WordAnimator* m_wordAnimator = nullptr;
    engine::Image* m_banner = nullptr;
    std::string m_birdieText = "BIRDIE!";
    engine::Color m_birdieColor = engine::Color::white();
    engine::Image* m_birdieImage = nullptr;
    std::string m_eagleText = "EAGLE!";
    engine::Color m_eagleColor = engine::Color::white();
    engine::Image* m_eagleImage = nullptr;
    std::string m_albatrosText = "ALBATROS!";
    engine::Color m_albatrosColor = engine::Color::white();
    engine::Image* m_albatrosImage = nullptr;
    std::string m_lowIslandText = "ISLAND!";
    std::string m_midIslandText = "HIGH ISLAND!";
    std::string m_highIslandText = "SKY ISLAND!";
    engine::Image* m_sunBurstImage = nullptr;
    Game::UI::UIParticleBurst* m_fireworksParticles = nullptr;
    engine::AudioSource* m_fireworksSound = nullptr;
    Game::UI::PushButton* m_oneMoreChanceButton = nullptr;
    Game::UI::PushButton* m_giveUpButton = nullptr;
    float m_giveUpTime = 3.f;
    engine::RectTransform* m_greenTutoContainer = nullptr;
    engine::Image* m_greenTutoThumb = nullptr;
    GameManager::HoleScores testAnim = GameManager::HoleScores::Birdie;

    void OnFirstPlaygroundLanding();
    void OnOtherPlaygroundLanding();
    void OnHoleLanding(GameManager::HoleScores score);
    bool OnBackAction() override { return false; }
    void ShowSample() override;

    const engine::Sequence& holeSequence() const { return m_holeSequence; }
    TutoThumbMovement* tutoThumbMovement() const { return m_tutoThumbMovement; }
    bool rewardedVideoRewarded() const { return m_rewardedVideoRewarded; }
    bool isTutorialRunning() const { return m_tutoRunning; }
    bool isVideoPending() const { return m_videoPending; }

    // The screen, hidden, under `parent` (a full-screen UI object).
    static GamePanel* Create(engine::RectTransform* parent);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OfferRetry();
    MainSceneManager* scene() const;
    MobileJoyPad::ShotArea* shotArea();
    engine::Routine TutoRoutine();
    engine::Routine ShowGiveUpLater();
    engine::Routine HideButtonsLater(float seconds);
    void FadeTuto();
    void WatchVideo();
    void OnRewardedVideo(AdsManagement::RewardedVideoEvent event, uint64_t request);
    void OnOneMoreChance();
    void StopGame();
    void CloseProcessingPopup();
    void BindGiveUp(bool bind);
    void BindOneMoreChance(bool bind);
    void BindShotArea(bool bind);
    void ResetCelebration();
    engine::Routine FireworksLater();
    engine::Routine WaitHoleTest();
    engine::Routine WaitRetryTest();

    engine::Vector3 m_birdieBaseScale{1.f, 1.f, 1.f};
    engine::Vector3 m_eagleBaseScale{1.f, 1.f, 1.f};
    engine::Vector3 m_albatrosBaseScale{1.f, 1.f, 1.f};
    engine::Vector3 m_sunBurstBaseScale{1.f, 1.f, 1.f};
    engine::Sequence m_holeSequence;
    TutoThumbMovement* m_tutoThumbMovement = nullptr;
    engine::RoutineHandle m_tutoRoutine;
    bool m_tutoRunning = false;
    bool m_rewardedVideoRewarded = false;
    // The offer's state, so that presses in any order or number act once: a video is asked for
    // at most once per offer, and the round is given up at most once.
    bool m_offerOpen = false;
    bool m_retryOffered = false;
    bool m_videoPending = false;
    bool m_roundEnded = false;
    uint64_t m_videoRequest = 0;
    uint64_t m_shotAreaId = 0;
    uint64_t m_oneMoreChanceId = 0;
    uint64_t m_giveUpId = 0;
    uint64_t m_fireworksId = 0;
};

}  // namespace Game::Scene::MainScene::UI
