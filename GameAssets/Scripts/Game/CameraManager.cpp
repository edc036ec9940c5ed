/*
 * Moves the camera towards a target angle, position and zoom, a fraction of the remaining gap in
 * each physics step. While m_followBall is set, the position and zoom targets are worked out from
 * the ball's height; once it is cleared, targets set by hand stay in place. StartGame turns
 * following on, SetPlaygroundView replaces it with a fixed framing, and ResetGame restores the
 * speeds that framing slowed down.
 */
#include "Game/CameraManager.h"

#include <algorithm>

#include "Game/Entities/Ball.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"

using engine::Vector3;

void CameraManager::Awake() {
    m_camera = GetComponent<engine::Camera>();
    // Kept before SetPlaygroundView can scale the speeds, so ResetGame has the scene's values to
    // return to.
    m_baseTranslationSpeed = m_translationSpeed;
    m_baseZoomSpeed = m_zoomSpeed;
}

void CameraManager::Start() {
    ComputeCameraZoom();
    if (m_camera) m_camera->orthographicSize = targetOrthographicSize;
    m_cameraHeight = m_cameraHeightStart;
    m_ballStartHeight = BallHeight();
}

// The offset tweens write through this pointer and must not outlive it.
void CameraManager::OnDestroy() { engine::TweenManager::Instance().KillByTarget(this); }

float CameraManager::BallHeight() const { return m_ball ? m_ball->height() : 0.f; }

bool CameraManager::BallInSlowMo() const { return m_ball && m_ball->isSlowMo; }

void CameraManager::StartGame() {
    m_followBall = true;
    m_cameraHeight = m_cameraHeightGame;
}

void CameraManager::SetTargetAngle(float angle) {
    // Ignored while not following, so a late call cannot turn the view away from a playground
    // framing.
    if (m_followBall) targetAngle = angle;
}

// A new offset replaces a running one, so two tweens never write the same value.
void CameraManager::SetPerfectZoomDelta(float delta, float duration) {
    m_zoomDeltaTween.Kill();
    m_targetPerfectZoomDelta = 0.f;
    m_zoomDeltaTween = engine::Tween::To([this] { return m_targetPerfectZoomDelta; },
                                         [this](float v) { m_targetPerfectZoomDelta = v; }, delta, duration)
                           .SetEase(engine::Ease::OutQuad)
                           .SetTarget(this);
}

void CameraManager::SetPerfectYDelta(float delta, float duration) {
    m_yDeltaTween.Kill();
    m_yDeltaTween = engine::Tween::To([this] { return m_targetPerfectYDelta; },
                                      [this](float v) { m_targetPerfectYDelta = v; }, delta, duration)
                        .SetEase(engine::Ease::OutQuad)
                        .SetUpdate(true)
                        .SetTarget(this);
}

void CameraManager::SetPlaygroundView(engine::Vector2 /*betweenBallAndPole*/, float angle, float width, bool isFlying) {
    // Slows the glide to the green. The factors multiply the current speeds, so a second call
    // before ResetGame slows them further.
    m_zoomSpeed *= 0.3f;
    m_translationSpeed *= 0.1f;
    m_followBall = false;
    const float elevation = isFlying ? BallHeight() : 2.f;
    m_targetPosition = Vector3(0.f, elevation + m_cameraHeight, transform()->localPosition().z);
    targetAngle = angle;
    float ratio = 1.f;
    if (m_camera && m_camera->pixelWidth() > 0)
        ratio = static_cast<float>(m_camera->pixelHeight()) / static_cast<float>(m_camera->pixelWidth());
    // Fits the width to the screen's shape with a 10% margin: width 20 on 1080x1920 gives 10 *
    // 1.78 = 17.8, then about 19.6.
    const float w = width * 0.5f * ratio;
    targetOrthographicSize = w + 0.1f * w;
}

void CameraManager::StopFollowingBall() {
    canMove = false;
    canZoom = false;
}

void CameraManager::StartFollowingBall() {
    canMove = true;
    canZoom = true;
}

void CameraManager::ResetGame() {
    m_followBall = false;
    targetAngle = 0.f;
    m_zoomSpeed = m_baseZoomSpeed;
    m_translationSpeed = m_baseTranslationSpeed;
    m_cameraHeight = m_cameraHeightStart;
    targetOrthographicSize = m_minOrthographicSize;
    // The tweens are killed before the offsets are cleared, otherwise they would write their old
    // values back.
    m_zoomDeltaTween.Kill();
    m_yDeltaTween.Kill();
    m_targetPerfectZoomDelta = 0.f;
    m_targetPerfectYDelta = 0.f;
}

void CameraManager::SetStartView() { StartCoroutine(ResumeFollowing()); }

engine::Routine CameraManager::ResumeFollowing() {
    co_await engine::WaitForSeconds{0.2f};
    m_followBall = true;
}

void CameraManager::ComputeCameraZoom() {
    // With the defaults and a start height of 0, a ball at 20 gives a gain of 22 - 5 = 17 and a
    // size of 5 + 8.5 = 13.5. The perfect-shot offset is added after the clamp, so it can pass
    // either limit.
    const float gain = (BallHeight() - m_ballStartHeight) * 1.1f - m_minHeightForDezoom;
    const float z = m_minOrthographicSize + m_ortographicSizePerHeight * std::max(gain, 0.f);
    targetOrthographicSize = std::clamp(z, m_minOrthographicSize, m_maxOrthographicSize) + m_targetPerfectZoomDelta;
}

void CameraManager::ComputeCameraPosition() {
    // A ball below its starting height does not pull the view down with it.
    const float h = std::max(BallHeight(), m_ballStartHeight);
    m_targetPosition =
        Vector3(0.5f * h - 1.7f, m_cameraHeight + 0.5f * h + m_targetPerfectYDelta, transform()->localPosition().z);
}

// Slow-motion framing: a fixed lead of 10 and 40 extra units of height.
void CameraManager::ComputeCameraPositionZoom() {
    const float h = std::max(BallHeight(), m_ballStartHeight);
    m_targetPosition = Vector3(10.f, m_cameraHeight + 0.5f * h + 40.f, transform()->localPosition().z);
}

void CameraManager::FixedUpdate() {
    if (canMove) Move();
    if (canZoom) Zoom();
}

void CameraManager::Move() {
    if (m_followBall) {
        if (BallInSlowMo())
            ComputeCameraPositionZoom();
        else
            ComputeCameraPosition();
    }
    // The clamp keeps a step from overshooting; at 0.1, a gap of 10 degrees shrinks to 9, then
    // 8.1.
    currentAngle += (targetAngle - currentAngle) * std::clamp(m_rotationSpeed, 0.f, 1.f);
    if (m_cameraPivot) m_cameraPivot->SetRotation(currentAngle);
    const Vector3 local = transform()->localPosition();
    transform()->SetLocalPosition(local + (m_targetPosition - local) * std::clamp(m_translationSpeed, 0.f, 1.f));
}

void CameraManager::Zoom() {
    const bool slowMo = BallInSlowMo();
    // In slow motion the target is left alone, because the ball sets its own wide zoom there and
    // recomputing would overwrite it.
    if (m_followBall && !slowMo) ComputeCameraZoom();
    if (!m_camera) return;
    const float s = slowMo ? m_zoomSpeed / 15.f : m_zoomSpeed;
    m_camera->orthographicSize += (targetOrthographicSize - m_camera->orthographicSize) * std::clamp(s, 0.f, 1.f);
}
