#pragma once
#include <array>

#include "Game/Entities/WorldElement.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/physics/ContactPoint2D.h"
#include "engine/tween/Tween.h"

namespace engine {
class AudioSource;
class Camera;
class Collider2D;
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
class TrailRenderer;
struct Collision2D;
}  // namespace engine

class FeedbackManager;
class GameManager;
class PlaygroundMesh;

// The golf ball. Applies its own height-dependent gravity toward the planet centre (the round
// controller only steers the global gravity direction), brakes while rolling on flat ground,
// decides when and where it stops, and reacts to the tagged world elements it touches.
class Ball : public engine::Component {
public:
    // Set in the scene.
    engine::TrailRenderer* m_trailRenderer = nullptr;
    engine::SpriteRenderer* m_ballBackground = nullptr;
    engine::SpriteRenderer* renderer = nullptr;
    engine::GameObject* m_rendererContainer = nullptr;
    FeedbackManager* feedback = nullptr;
    float flyingHeight = 1.6f;
    float m_sizePerHeight = 0.05f;
    float m_minHeightForSizeUpdate = 3.f;
    engine::AudioSource* m_hitWaterSound = nullptr;
    engine::AudioSource* m_hitBirdSound = nullptr;
    engine::AudioSource* m_enterHoleSound = nullptr;
    engine::AudioSource* m_explodeObstacleSound = nullptr;
    GameManager* m_gameManager = nullptr;

    // Found among the ball's children when the ball is created.
    engine::Rigidbody2D* body = nullptr;

    bool isSlowMo = false;
    bool useGravity = true;
    float distanceFromHoop = 0.f;  // set when the ball comes to rest on a green
    bool isRetrying = false;       // the current putt is a retry
    std::array<engine::ContactPoint2D, 10> landContact{};

    engine::Event<> onStop;
    engine::Event<PlaygroundMesh*> onPlayground;
    engine::Event<float> onStopInHole;  // seconds since the ball touched the green
    engine::Event<WorldElement::WorldElementType> onLand;
    // Mission reports (mission index, value, add), relayed by the round controller.
    static inline engine::Event<int, int, bool> onMissionUpdate;

    // The physics step of the project before any effect: the slow motion returns to the step that
    // was in effect when it began, and this is only what a ball that never slowed time assumes.
    static constexpr float baseFixedDeltaTime = 0.02f;

    void Setup(float planetRadius) { m_planetRadius = planetRadius; }
    void SetGravityCenter(engine::Vector2 center) { m_gravityCenter = center; }
    engine::Vector2 gravityCenter() const { return m_gravityCenter; }
    float planetRadius() const { return m_planetRadius; }

    void ResetBall();
    void Play(bool isPerfect);
    void ResetTrail();
    void ChangeColor();
    void StopInPlayground();

    float height() const;
    float lastHeight() const;
    bool isInWater() const { return m_isInWater; }
    bool isOnPlayground() const { return m_isOnPlayground; }
    bool isPlaying() const { return m_playing; }
    bool wasOnPlayground() const { return m_wasOnPlayground; }
    bool isPerfect() const { return m_isPerfect; }
    // The shot ended because the ball was found deep inside the planet (a fault of the physics).
    bool wasBuried() const { return m_buried; }
    float stopedTimer() const { return m_stopedTimer; }
    // The last green touched, while it exists: a change of planet destroys the greens.
    PlaygroundMesh* playground() const;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    // The engine's time scale and physics step, as the slow-motion tweens drive them.
    static float GetTimeScale();
    static void SetTimeScale(float scale);
    static float GetFixedTimeScale();
    static void SetFixedTimeScale(float step);

private:
    // Private state, in the order the rules use it.
    bool m_playing = false;
    bool m_isInWater = false;
    bool m_isOnPlayground = false;
    bool m_wasOnPlayground = false;
    bool m_canResizeBall = true;
    bool m_isPerfect = false;
    bool m_buried = false;
    engine::Vector2 m_gravityCenter;
    engine::Vector2 m_up;
    float m_planetRadius = 0.f;
    float m_touchPlaygroundTime = 0.f;
    PlaygroundMesh* m_playground = nullptr;
    uint64_t m_playgroundId = 0;
    float m_baseAngularDrag = 0.05f;
    engine::Camera* m_mainCamera = nullptr;
    engine::Vector3 m_ballScale{1.f, 1.f, 1.f};
    engine::Vector3 m_ballBackgroundScale{1.f, 1.f, 1.f};
    engine::Tween m_timeScaleTween;
    engine::Tween m_fixedTimeScaleTween;
    engine::Tween m_squashTween;
    // The physics step in effect before the running slow motion (one slowing time) took over.
    bool m_timeSlowed = false;
    float m_restoreFixedStep = baseFixedDeltaTime;
    float m_stopedTimer = 0.f;
    // Where the ball has stayed in contact, and for how long (the jitter stop).
    engine::Vector2 m_jitterAnchor;
    float m_jitterTime = 0.f;

    void ApplyRollingBrake();
    // True when the stop test ended the step.
    bool UpdateStopTimer(bool& timerGrew);
    void ApplyGravity(bool timerGrew);
    void OnNonFinite();
    void FailNonFinite(const char* what);

    void UpdateVisuals();
    void UpdateSize();

    void DampSlowRebound(const engine::Collision2D& collision);
    void OnFair(const engine::Collision2D& collision);
    void OnWater(const engine::Collision2D& collision);
    void OnObstacle(const engine::Collision2D& collision, WorldElement* element);
    void OnPlayground(const engine::Collision2D& collision);
    void OnRebound();
    void Squash(const engine::Collision2D& collision);
    void ShakeCamera();

    void OnBird(WorldElement* element);
    void OnSlowMoArea();
    void StartSlowMotion(bool clearsSlowMo);
    void EndStop();
    engine::Routine EnableColliderLater(engine::Collider2D* collider);

    void Stop();
    void StopInWater();
    void StopInHole();
    float SniperDistance() const;
    void ReportMission(int mission);
    void Pulse();
};
