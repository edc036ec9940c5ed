#pragma once
#include <cstdint>

#include "Game/Entities/WorldElement.h"
#include "Game/GameManager.h"
#include "Scene/ASceneManager.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"

namespace Game::Scene::MainScene {

namespace UI {
class MainPanel;
}

// The main scene's controller: wires the round's events to the home panel, pays the round's
// currencies, forwards mission progress and answers questions about goals and planets.
class MainSceneManager : public ASceneManager {
public:
    // Set in the scene.
    GameManager* m_gameManager = nullptr;
    UI::MainPanel* m_mainPanel = nullptr;

    static inline engine::Event<int> OnMissionCharacterUnlocked;
    static inline engine::Event<> OnMissionCanBeClaimed;

    void UpdateMissionValue(int missionIndex, int value, bool addValue);
    void AddCoins(uint64_t coinGain);
    void AddDiamonds(int diamondGain);
    void StopGame();
    void ResetGame();
    void OneMoreChance();
    void UpdateBasketer();
    void UpdateBall();
    void TutoPlaygroundShot(engine::Vector2 axis, bool isThumbDown);
    engine::Vector3 GetBasketerDirection() const;

    // (p, 1) with p the distance over the current goal's, clamped to 0..1.
    engine::Vector2 GetDistanceFromUnlock(int distance) const;
    int GetMaxCharacterUnlock() const;
    bool IsLastPlanet() const;
    bool IsLastPlanetGoal() const;
    bool IsNextWordUnlocked() const;

    GameManager::HoleScores holeScore() const { return m_holeScore; }
    WorldElement::WorldElementType landingElementType() const { return m_landingElementType; }

    void Start() override;
    void OnDestroy() override;

private:
    void Subscribe(bool subscribe);
    void StartGame();
    void UpdateDistance(int distance);
    void WorldLanding(WorldElement::WorldElementType type);
    void FirstPlaygroundLanding();
    void OtherPlaygroundLanding();
    engine::Routine GiveUpAfter(float seconds);
    void OnHoleLanding(GameManager::HoleScores score);
    void OnGameOver();
    engine::Routine WaitToCloseEndPanel(float time, bool isFirstGoldenBall);

    GameManager::HoleScores m_holeScore = GameManager::HoleScores::None;
    WorldElement::WorldElementType m_landingElementType = WorldElement::WorldElementType::Fair;
    bool m_subscribed = false;
    uint64_t m_gameManagerId = 0;  // the round controller may go first at teardown
};

}  // namespace Game::Scene::MainScene
