#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Game/Entities/WorldElement.h"
#include "GameAssets.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/platform/Haptics.h"

namespace engine {
class AudioSource;
class Button;
class PhysicsMaterial2D;
class SpriteRenderer;
class Transform;
}  // namespace engine
namespace MobileJoyPad {
class ShotArea;
}
namespace Game::Scene::MainScene {
class MainSceneManager;
namespace UI {
class MainPanel;
class MissionNotificationPopup;
}  // namespace UI
}  // namespace Game::Scene::MainScene

class Ball;
class Basketer;
class CameraManager;
class FeedbackManager;
class PlanetManager;
class PlaygroundMesh;

// The controller of a round: the timed drive from the tee (perfect and orbit shots included),
// the radial gravity that bends the flight around the planet, the distance, the green and its
// putts, the hole, the round's end with its earnings, and the reset to the tee.
class GameManager : public engine::Component {
public:
    enum class GameState { None = 0, Fairway = 1, Playground = 2, InHole = 3 };
    enum class HoleScores {
        None = 0,
        Birdie = 1,
        Eagle = 2,
        Albatros = 3,
        FlyingLow = 4,
        FlyingMid = 5,
        FlyingHigh = 6
    };

    // What the application reports about each finished round.
    struct RoundReport {
        int score = 0;
        HoleScores holeScore = HoleScores::None;
        int lastEarnedCoins = 0;
        WorldElement::WorldElementType landing = WorldElement::WorldElementType::Fair;
        bool perfect = false;
        int putts = 0;
        const char* holeScoreName() const { return HoleScoreName(holeScore); }
        const char* landingName() const { return WorldElementTypeName(landing); }
    };
    static inline engine::Event<const RoundReport&> onRoundReport;

    // Set in the scene.
    FeedbackManager* feedback = nullptr;
    Ball* m_ball = nullptr;
    engine::Transform* m_ballPivot = nullptr;
    Basketer* m_basketer = nullptr;
    engine::Transform* m_basketerPlanetPivot = nullptr;
    engine::Transform* m_basketerBallPivot = nullptr;
    engine::Transform* m_basketerParent = nullptr;
    PlanetManager* m_planet = nullptr;
    float m_shotPower = 75.f;
    float m_perfectShotBoost = 1.2f;
    float m_playgroundShotPower = 40.f;
    CameraManager* m_camera = nullptr;
    std::shared_ptr<engine::PhysicsMaterial2D> m_bounceMaterial;
    std::shared_ptr<engine::PhysicsMaterial2D> m_playgroundMaterial;
    MobileJoyPad::ShotArea* m_shotArea = nullptr;
    Game::Scene::MainScene::UI::MainPanel* m_mainPanel = nullptr;
    Game::Scene::MainScene::MainSceneManager* m_mainSceneManager = nullptr;
    Game::Scene::MainScene::UI::MissionNotificationPopup* missionClearPopup = nullptr;  // the mission banner
    engine::Color predictionDotColor{0.2039f, 0.41568628f, 0.50196f, 1.f};
    static constexpr float ShotAngleDivider = 0.9f;
    int m_framesPerDot = 4;
    engine::Transform* m_predictionWorldPivot = nullptr;
    engine::Transform* m_predictionLocalPivot = nullptr;

    engine::Event<int> onDistanceChange;
    engine::Event<> onFirstPlaygroundLanding;
    engine::Event<> onOtherPlaygroundLanding;
    engine::Event<HoleScores> onHoleLanding;
    engine::Event<WorldElement::WorldElementType> onWorldLanding;
    engine::Event<> onGameOver;
    engine::Event<> onStartGame;
    engine::Event<> onOrbit;
    engine::Event<> onOrbitShot;

    engine::Button* m_unlockAllButton = nullptr;
    engine::Button* m_startAlbatrosButton = nullptr;
    engine::Button* m_startOrbitShotButton = nullptr;
    engine::AudioSource* m_musicSource = nullptr;
    std::string m_pendingMusic;  // the planet's music, played once its file has arrived
    engine::AudioSource* m_driveSource = nullptr;
    engine::AudioSource* m_perfectDriveSource = nullptr;
    engine::AudioSource* m_puttSource = nullptr;
    engine::AudioSource* m_wooshSource = nullptr;
    engine::AudioSource* m_orbitShotSource = nullptr;
    engine::AudioSource* m_orbitShotFlameSource = nullptr;

    int nbBirdShot = 0;
    bool fireTrailActive = false;

    // Earnings of the last round.
    int lastEarnedCoins() const { return m_lastEarnedCoins; }
    int lastEarnedDiamonds() const { return m_lastEarnedDiamonds; }
    CameraManager* camScript() const { return m_camera; }
    float totalRotation() const { return m_totalRotation; }
    bool m_canOrbitShot() const;

    // Read-only views of the round for the panels, the report and tests.
    GameState gameState() const { return m_gameState; }
    HoleScores holeScore() const { return m_holeScore; }
    bool isPlaying() const { return m_playing; }
    bool isPerfectShot() const { return m_isPerfectShot; }
    bool isPlayingOrbitalShot() const { return m_isPlayingOrbitalShot; }
    int distance() const { return m_distance; }
    float lastAngle() const { return m_lastAngle; }
    float planetPerimeter() const { return m_planetPerimeter; }
    engine::Vector2 playgroundShotAxis() const { return m_playgroundShotAxis; }
    engine::Vector2 baseGravity() const { return m_baseGravity; }
    const std::vector<engine::SpriteRenderer*>& predictionDots() const { return m_predictionDots; }
    float speedMultiplier() const { return m_speedMultiplier; }
    float powerMultiplier() const { return m_powerMultiplier; }
    float earningMultiplier() const { return m_earningMultiplier; }
    int bounceMultiplier() const { return m_bounceMultiplier; }

    // Tuning rules of the drive.
    static float GaugeFactor(float shotAngle);
    static bool IsPerfectAngle(float shotAngle, float minPerfectAngle, float maxPerfectAngle);
    // Signed angle in degrees from world up to `p`, positive when p lies left of the vertical.
    static float SignedAngleFromUp(engine::Vector2 p);
    // The wrapped step from the previous to the current angle, in (-180, 180], clockwise positive.
    static float StepAngle(float lastAngle, float angle);
    static const char* HoleScoreName(HoleScores score);
    static const char* WorldElementTypeName(WorldElement::WorldElementType type);

    // Round operations.
    void UpdateWorld();
    void UpdateBasketer();
    void UpdateBall();
    void StopOrbit();
    bool ResetGame();
    void OneMoreChance();
    void PreparePlaygroundShot(engine::Vector2 axis, bool isThumbDown);
    void PreparePlaygroundShotTouch(engine::Vector2 axis);
    void PlayPuttAnimation();
    void PlaygroundShot();
    void PlaygroundLanding(PlaygroundMesh* playground);
    void StopInHole(float time);
    void StopGame();
    void AddCurrencies(int coinMultiplier);
    int GetScore() const;
    int GetBasketerScaleSign() const;
    void MissionUpdate(int missionIndex, int value, bool addValue);

    // Input and swing hooks.
    void PrepareShot();
    void Shoot();
    void Woosh();

    // Debug handlers.
    void ForcePerfectGame() { m_forcePerfect = true; }
    void ForceOrbitShot() { m_forceOrbitShot = true; }
    void UnlockAllCharacter();

    // Steers gravity before the ball applies it in the same physics step.
    int executionOrder() const override { return -100; }
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void StartGame(float shotAngle);
    void StartPerfectGame();
    void CommonStart();
    void PreparePerfectShotClub();
    void PreparePerfectShotBall();
    void PrepareOrbitShotClub();
    void PlayOrbitAnimation();
    void PlayInfiniteOrbit();
    void UpdateMissionBasketerRequirements();
    void SteerGravity();
    void SteerPuttGravity();
    void AimGravityAtPlanetCentre();
    void UpdateDistance();
    void UpdatePerfectShotFire();
    void ReportMissionsAtStart();
    void ReportDaysMissions();
    void SubscribeBall();
    void BindDebugButtons(bool bind);
    void TurnHoleAwayFromBall(PlaygroundMesh* playground);
    void FramePlayground(PlaygroundMesh* playground);
    void LiftBall();
    void ArmPutt();
    void DisarmPutt();
    static void Haptic(engine::Haptics::Strength strength);
    void SendEndAnalytics() const;
    void RaiseRoundReport();
    void OnBallLand(WorldElement::WorldElementType type);
    static const Game::GameAssets::BasketerData* SelectedCharacter();
    engine::Transform* CameraRig();
    engine::Routine ArmDrive();
    engine::Routine ArmPuttLater();
    engine::Routine WaitGameOver(float delay);
    engine::Routine RaiseOrbitLater();

    std::vector<engine::SpriteRenderer*> m_predictionDots;
    engine::Vector2 m_playgroundShotAxis;
    bool m_isPerfectShot = false;
    float m_planetPerimeter = 3000.f;
    bool m_playing = false;
    int m_lastEarnedCoins = 0;
    int m_lastEarnedDiamonds = 0;
    GameState m_gameState = GameState::None;
    HoleScores m_holeScore = HoleScores::None;
    engine::Vector3 m_basketerBasePosition;
    engine::Vector3 m_playgroundLandingPosition;
    bool m_isPlayingOrbitalShot = false;
    bool m_forceOrbitShot = false;
    engine::Vector2 m_baseGravity{0.f, -9.81f};
    PlaygroundMesh* m_lastPlayground = nullptr;
    bool m_basketTurned = false;
    bool m_firstGoldenBall = false;
    float m_lastAngle = 0.f;
    float m_totalRotation = 0.f;
    float m_puttAngle = 0.f;  // the putted ball's angle from the tee at the last physics step
    float m_shotAngle = 0.f;
    float m_timeAtGameStart = 0.f;
    bool m_roundStarted = false;  // "game_start" sent and its "game_end" not yet
    int m_distance = 0;
    bool m_forcePerfect = false;
    float m_speedMultiplier = 1.f;
    float m_powerMultiplier = 1.f;
    float m_earningMultiplier = 1.f;
    int m_bounceMultiplier = 1;

    // Bookkeeping for the round report.
    WorldElement::WorldElementType m_landingElementType = WorldElement::WorldElementType::Fair;
    int m_puttCount = 0;
    bool m_pressSubscribed = false;
    // Ids of referenced objects that may go first when the scene is torn down.
    uint64_t m_ballId = 0;
    uint64_t m_basketerId = 0;
    uint64_t m_debugButtonIds[3] = {0, 0, 0};
    engine::Transform* m_cameraRig = nullptr;  // last rig the orbit shot turned
    bool m_puttSubscribed = false;
};
