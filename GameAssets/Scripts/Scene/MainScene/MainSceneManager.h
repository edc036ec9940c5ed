#pragma once
#include <cstdint>
#include <functional>
#include <typeinfo>

#include "AdsManagement/Scripts/RewardedVideoEvent.h"
#include "Game/Entities/WorldElement.h"
#include "Game/GameManager.h"
#include "Scene/ASceneManager.h"
#include "Types/GiftType.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace Game::UI {
class AUIPanel;
class AUIPopup;
}  // namespace Game::UI

namespace Game::Scene::MainScene {

namespace UI {
class MainPanel;
class MainSceneUIManager;
}  // namespace UI

// The main scene's controller: opens the panel of each phase of a round (home, in round, end of
// round), runs the sequence after each round, pays currencies and mission rewards, carries out
// planet changes, is the one entry to rewarded videos and answers questions about goals.
class MainSceneManager : public ASceneManager {
public:
    using RewardedHandler = std::function<void(AdsManagement::RewardedVideoEvent)>;

    // Set in the scene.
    GameManager* m_gameManager = nullptr;
    UI::MainPanel* m_mainPanel = nullptr;

    // Set by the end-of-round panel and the rewarded offers during a round.
    bool characterUnlocked = false;
    bool newWorldUnlocked = false;
    int lastUnlockedCharacter = 0;
    bool rewardedShown = false;

    static inline engine::Event<int> OnMissionCharacterUnlocked;
    static inline engine::Event<> OnMissionCanBeClaimed;

    UI::MainSceneUIManager* UI() const;

    void UpdateMissionValue(int missionIndex, int value, bool addValue);
    void AddMissionCurrency(int value, Types::GiftType rewardType);
    void AddCoins(uint64_t coinGain);
    void AddDiamonds(int diamondGain);
    void UpdateCurrencies();
    void ResetFreeGift();
    void StopGame();
    void ResetGame();
    void OneMoreChance();
    void UpdateBasketer();
    void UpdateBall();
    void TutoPlaygroundShot(engine::Vector2 axis, bool isThumbDown);
    engine::Vector3 GetBasketerDirection() const;

    void OpenClubHouse();
    void OpenMissionPanel();
    void OpenShop();
    void OpenSettingsPanel();
    void OpenOrbitPanel();
    void OpenGiftWheelPopup();
    void OpenPlanetQuitPopup(int worldId);
    void OpenJackpotPopup(uint64_t lastEarnedCoins);

    void OnNextWorld();
    void OnWorldStay();
    void OnWorldChange(int worldId);
    void OnWorldUpdate();

    // Shows a rewarded video when one can be watched; `adEvent` receives its outcome. With
    // showLoadingScreen a waiting overlay covers the request: the loading screen for at most 5 s
    // when openLoadingScreen, else the processing popup (the handler closes it).
    void ShowRewarded(RewardedHandler adEvent, bool showLoadingScreen = true, bool openLoadingScreen = false);

    // (p, 1) with p the distance over the current goal's, clamped to 0..1.
    engine::Vector2 GetDistanceFromUnlock(int distance) const;
    int GetMaxCharacterUnlock() const;
    bool IsLastPlanet() const;
    bool IsLastPlanetGoal() const;
    bool IsNextWordUnlocked() const;

    GameManager::HoleScores holeScore() const { return m_holeScore; }
    WorldElement::WorldElementType landingElementType() const { return m_landingElementType; }
    int sessionShotCount() const { return m_sessionShotCount; }
    bool worldChange() const { return m_worldChange; }

    // Opens a panel (with history) or popup of the scene by class; a screen the scene does not
    // have opens nothing and logs one line. Returns the opened screen or null.
    Game::UI::AUIPanel* TryOpenPanel(const std::type_info& type);
    Game::UI::AUIPopup* TryOpenPopup(const std::type_info& type);
    template <typename T>
    T* TryOpenPanel() {
        return static_cast<T*>(TryOpenPanel(typeid(T)));
    }
    template <typename T>
    T* TryOpenPopup() {
        return static_cast<T*>(TryOpenPopup(typeid(T)));
    }

    void Start() override;
    void OnDestroy() override;
    void OnQuit() override;

    // Seconds of real time since the application started before the rating prompt may show.
    static constexpr float ratingPromptMinRealtime = 60.f;

private:
    void Subscribe(bool subscribe);
    void StartGame();
    void UpdateDistance(int distance);
    void WorldLanding(WorldElement::WorldElementType type);
    void FirstPlaygroundLanding();
    void OtherPlaygroundLanding();
    void OnHoleLanding(GameManager::HoleScores score);
    void OnGameOver();
    void HideScore();
    engine::Routine WaitToCloseEndPanel(float time, bool isFirstGoldenBall);
    engine::Routine UpdateWorld();
    engine::Routine WaitForReset();
    engine::Routine HideLoadingScreenAfter(float seconds);
    void FadeToBlackAndTravel();
    static bool IsPlanetInCatalog(int worldId);
    bool GiveGoldenBallGift();
    void OpenRequestedScreen();
    void MaybeAskForRating(bool isFirstGoldenBall);

    GameManager::HoleScores m_holeScore = GameManager::HoleScores::None;
    WorldElement::WorldElementType m_landingElementType = WorldElement::WorldElementType::Fair;
    bool m_worldChange = false;
    int m_sessionShotCount = 0;
    bool m_subscribed = false;
    bool m_coinOverflowLogged = false;
    uint64_t m_gameManagerId = 0;  // the round controller may go first at teardown
};

}  // namespace Game::Scene::MainScene
