#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

// Noise-driven shakes of a transform's position or rotation, or of a camera's projection (a lens
// shift). The amplitude follows the damper curve over the shake's course.
class ScreenShake : public engine::Component {
public:
    float duration = 2.f;
    float speed = 20.f;
    float magnitude = 2.f;
    engine::AnimationCurve damper = DefaultDamper();
    // Debug switches.
    bool testPosition = false;
    bool shake = false;
    bool testProjection = false;
    engine::Vector3 originalPos{};
    engine::Vector3 originalRot{};  // Euler angles
    engine::Camera* mainCamera = nullptr;

    // 1 at the start, 0.33 at 90% of the course, 0 at the end.
    static engine::AnimationCurve DefaultDamper();

    void ShakePosition(float duration, float speed, float magnitude);
    void ShakeRotation(float duration, float speed, float magnitude);
    void ShakeAnimation(float duration, float speed, float magnitude);

    // Timed routines; a null damper keeps the full magnitude.
    static engine::Routine ShakePosition(engine::Transform* transform, engine::Vector3 originalPosition, float duration,
                                         float speed, float magnitude, const engine::AnimationCurve* damper);
    static engine::Routine ShakeRotation(engine::Transform* transform, engine::Vector3 originalRotation, float duration,
                                         float speed, float magnitude, const engine::AnimationCurve* damper);
    static engine::Routine ShakeRotationAnimation(engine::Transform* transform, engine::Vector3 originalRotation,
                                                  float duration, float speed, float magnitude,
                                                  const engine::AnimationCurve* damper);
    static engine::Routine ShakeCameraProjection(engine::Camera* camera, float duration, float speed, float magnitude,
                                                 const engine::AnimationCurve* damper);

    void OnEnable() override;
    void Update() override;
};
