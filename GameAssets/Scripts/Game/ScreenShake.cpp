/*
 * Moves a transform or a camera's lens by smooth noise for a set time, one step per frame, with
 * the strength falling along a curve. The instance methods stop whatever routine the component is
 * running and start one static routine on its own transform with the member damper. The position
 * shake swings around the pose saved in OnEnable and ends on it, while the rotation shake takes
 * its centre from the main camera at each step. The projection shake works on the camera it is
 * given and ends by resetting its matrix.
 */
#include "Game/ScreenShake.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace {
// Scales the magnitude by the curve at the elapsed share of the duration: with the default damper,
// magnitude 2 at 90% of the course gives 2 * 0.33 = 0.66. The callers' loops do not run for a zero
// duration, so the division has a positive divisor.
float Amplitude(float magnitude, const engine::AnimationCurve* damper, float elapsed, float duration) {
    return damper ? magnitude * damper->Evaluate(elapsed / duration) : magnitude;
}

// fmod keeps the sign of its input, so a negative remainder is moved up one turn: -30 becomes 330,
// and 725 becomes 5.
float Wrap360(float degrees) {
    const float r = std::fmod(degrees, 360.f);
    return r < 0.f ? r + 360.f : r;
}

engine::Vector3 CameraEuler() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return {};
    const engine::Vector3 e = camera->transform()->eulerAngles();
    return {Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)};
}
}  // namespace

engine::AnimationCurve ScreenShake::DefaultDamper() {
    return engine::AnimationCurve({{0.f, 1.f, 0.f, 0.f}, {0.9f, 0.33f, -2.f, -2.f}, {1.f, 0.f, -5.65f, -5.65f}});
}

// Records the rest pose at each enable. Shakes started later use this copy, so a position shake
// that interrupts another still returns to the true rest position, not to a displaced one.
void ScreenShake::OnEnable() {
    mainCamera = engine::Camera::main();
    originalPos = transform()->localPosition();
    originalRot = transform()->localEulerAngles();
}

void ScreenShake::Update() {
    if (!shake) return;
    // Cleared before the start, so setting the flag once gives one shake.
    shake = false;
    ShakePosition(duration, speed, magnitude);
}

void ScreenShake::ShakePosition(float time, float frequency, float amount) {
    // Two routines writing the same transform would overwrite each other, so the running one is
    // stopped first.
    StopAllCoroutines();
    StartCoroutine(ShakePosition(transform(), originalPos, time, frequency, amount, &damper));
}

void ScreenShake::ShakeRotation(float time, float frequency, float amount) {
    StopAllCoroutines();
    StartCoroutine(ShakeRotation(transform(), originalRot, time, frequency, amount, &damper));
}

void ScreenShake::ShakeAnimation(float time, float frequency, float amount) {
    StopAllCoroutines();
    StartCoroutine(ShakeRotationAnimation(transform(), originalRot, time, frequency, amount, &damper));
}

engine::Routine ScreenShake::ShakePosition(engine::Transform* target, engine::Vector3 originalPosition, float time,
                                           float frequency, float amount, const engine::AnimationCurve* curve) {
    float elapsed = 0.f;
    while (elapsed < time) {
        elapsed += engine::Time::deltaTime();
        const float m = Amplitude(amount, curve, elapsed, time);
        // Noise is sampled by the global clock, not by elapsed, so successive shakes do not replay
        // one pattern. The two samples below run along different noise axes, which keeps x and y
        // from moving in step.
        const float t = engine::Time::time() * frequency;
        const float u = engine::Random::PerlinNoise(t, 0.f);
        const float v = engine::Random::PerlinNoise(0.f, t);
        const engine::Vector3 p = originalPosition;
        // Subtracting half the amplitude centres the noise: with m = 2, a sample of 0.5 gives no
        // offset and 0.75 gives 0.5.
        target->SetLocalPosition({p.x + m * u - m / 2.f, p.y + m * v - m / 2.f, p.z});
        co_await engine::NextFrame{};
    }
    target->SetLocalPosition(originalPosition);
}

engine::Routine ScreenShake::ShakeRotation(engine::Transform* target, engine::Vector3 /*originalRotation*/, float time,
                                           float frequency, float amount, const engine::AnimationCurve* curve) {
    // Each step starts from the main camera's current rotation, so the shake rides on it.
    engine::Vector3 base = CameraEuler();
    float elapsed = 0.f;
    while (elapsed < time) {
        elapsed += engine::Time::deltaTime();
        base = CameraEuler();
        const float m = Amplitude(amount, curve, elapsed, time);
        const float t = engine::Time::time() * frequency;
        const float u = engine::Random::PerlinNoise(t, 0.f);
        const float v = engine::Random::PerlinNoise(0.f, t);
        // The third axis samples at half the rate, so it turns more slowly than the other two.
        const float w = engine::Random::PerlinNoise(0.5f, t * 0.5f);
        target->SetLocalEulerAngles({base.x + m * u - m / 2.f, base.y + m * v - m / 2.f, base.z + m * w - m / 2.f});
        co_await engine::NextFrame{};
    }
    target->SetLocalEulerAngles(base);
}

engine::Routine ScreenShake::ShakeRotationAnimation(engine::Transform* target, engine::Vector3 originalRotation,
                                                    float time, float frequency, float amount,
                                                    const engine::AnimationCurve* curve) {
    co_await ShakeRotation(target, originalRotation, time, frequency, amount, curve);
}

engine::Routine ScreenShake::ShakeCameraProjection(engine::Camera* camera, float time, float frequency, float amount,
                                                   const engine::AnimationCurve* curve) {
    float elapsed = 0.f;
    while (elapsed < time) {
        elapsed += engine::Time::deltaTime();
        const float m = Amplitude(amount, curve, elapsed, time);
        const float t = engine::Time::time() * frequency;
        const float u = engine::Random::PerlinNoise(t, 0.f);
        const float v = engine::Random::PerlinNoise(0.f, t);
        // Height of the near plane in world units. The offset is divided by half of it, and by
        // half the width for x, to become a share of the view: near 0.5 and 90 degrees give a
        // height of 1, so an offset of 0.1 shifts y by 0.2, and x by 0.1 at aspect 2.
        const float h = 2.f * camera->nearClipPlane * std::tan(camera->fieldOfView * engine::Mathf::Deg2Rad / 2.f);
        camera->SetProjectionShift({(m * u - m / 2.f) * 2.f / (h * camera->aspect()), (m * v - m / 2.f) * 2.f / h});
        co_await engine::NextFrame{};
    }
    camera->ResetProjectionMatrix();
}
