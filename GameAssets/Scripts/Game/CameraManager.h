#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine
class Ball;

// Drives the orthographic main camera of the play scene. The camera hangs on a pivot at the
// planet centre: turning the pivot turns the view around the planet, and the camera's local
// position sets how high above the surface it looks and how far it leads the ball. Angle,
// position and zoom approach their targets exponentially, one step per physics step.
class CameraManager : public engine::Component {
public:
    // Set in the scene.
    Ball* m_ball = nullptr;
    engine::Transform* m_cameraPivot = nullptr;
    bool canZoom = true;
    float m_zoomSpeed = 0.9f;
    float m_minOrthographicSize = 5.f;
    float m_maxOrthographicSize = 15.f;
    float m_minHeightForDezoom = 5.f;
    float m_ortographicSizePerHeight = 0.5f;
    bool canMove = true;
    float m_translationSpeed = 0.1f;
    float m_rotationSpeed = 0.1f;
    float m_cameraHeightStart = 500.f;
    float m_cameraHeightGame = 498.f;

    float targetOrthographicSize = 5.f;
    float targetAngle = 0.f;
    float currentAngle = 0.f;

    engine::Camera* camera() const { return m_camera; }
    bool followBall() const { return m_followBall; }
    float cameraHeight() const { return m_cameraHeight; }
    float ballStartHeight() const { return m_ballStartHeight; }
    engine::Vector3 targetPosition() const { return m_targetPosition; }
    float perfectZoomDelta() const { return m_targetPerfectZoomDelta; }
    float perfectYDelta() const { return m_targetPerfectYDelta; }

    void StartGame();
    void SetTargetAngle(float angle);
    void SetPerfectZoomDelta(float delta, float duration);
    void SetPerfectYDelta(float delta, float duration);
    void SetPlaygroundView(engine::Vector2 betweenBallAndPole, float angle, float width, bool isFlying);
    void StopFollowingBall();
    void StartFollowingBall();
    void ResetGame();
    void SetStartView();

    // After the round controller and the ball, so the camera reads the ball's state of this step.
    int executionOrder() const override { return 100; }
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    float BallHeight() const;
    bool BallInSlowMo() const;
    void ComputeCameraZoom();
    void ComputeCameraPosition();
    void ComputeCameraPositionZoom();
    void Move();
    void Zoom();
    engine::Routine ResumeFollowing();

    engine::Camera* m_camera = nullptr;
    float m_ballStartHeight = 0.f;
    float m_baseZoomSpeed = 0.9f;
    bool m_followBall = true;
    float m_baseTranslationSpeed = 0.1f;
    float m_targetPerfectZoomDelta = 0.f;
    float m_targetPerfectYDelta = 0.f;
    float m_cameraHeight = 500.f;
    engine::Vector3 m_targetPosition;
    engine::Tween m_zoomDeltaTween;
    engine::Tween m_yDeltaTween;
};
