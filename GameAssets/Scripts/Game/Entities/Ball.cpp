#include "Game/Entities/Ball.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "ApplicationManager.h"
#include "Game/CameraManager.h"
#include "Game/FeedbackManager.h"
#include "Game/GameManager.h"
#include "Helpers/GeometryHelper.h"
#include "Types/MissionType.h"
#include "World/PlaygroundMesh.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/TweenManager.h"

using engine::Rigidbody2D;
using engine::Time;
using engine::Vector2;
using engine::Vector3;
using Type = WorldElement::WorldElementType;
using Game::Types::MissionType;

namespace {

constexpr float kStopSpeed = 0.04f;
constexpr float kStopDelay = 0.4f;
constexpr float kSlowLandingSpeed = 2.f;
// A ball in play that stays this close to one point, in contact this long, has stopped, whatever its speed.
constexpr float kJitterReach = 0.1f;
constexpr float kJitterDelay = 2.f;
// Deeper below the surface than any pond: the ball has slipped through the ground.
constexpr float kBuriedDepth = 10.f;
constexpr float kTrailZ = -0.2f;
constexpr float kSlowTimeScale = 0.01f;
constexpr float kSlowFixedStep = 0.001f;
constexpr float kSlowInDuration = 0.01f;
constexpr float kSlowOutDuration = 0.05f;

// Unsigned angle in degrees between two vectors, 0 when either is degenerate.
float UnsignedAngle(Vector2 a, Vector2 b) {
    const float denom = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (denom < 1e-15f) return 0.f;
    return std::acos(std::clamp(Vector2::Dot(a, b) / denom, -1.f, 1.f)) * 57.29578f;
}

float DirectionAngle(Vector2 v) { return std::atan2(v.y, v.x) * 57.29578f; }

void Show(engine::Component* renderer, bool visible) {
    if (renderer) renderer->SetEnabled(visible);
}

bool VibrationActive() {
    return Game::ApplicationManager::isInitialized() && Game::ApplicationManager::datas().isVibrationActive();
}

float SqrSpeedToDestroyObstacles() {
    return Game::ApplicationManager::isInitialized()
               ? Game::ApplicationManager::config().game.ballSqrSpeedToDestroyObstacles
               : Game::GameConfig::GameSettings{}.ballSqrSpeedToDestroyObstacles;
}

// The layer of the body and of every collider object under it (the filter reads the colliders').
void SetCollisionLayer(Rigidbody2D* body, int layer) {
    body->gameObject()->SetLayer(layer);
    std::vector<engine::Collider2D*> colliders;
    body->gameObject()->GetComponentsInChildren(colliders, true);
    for (engine::Collider2D* c : colliders) c->gameObject()->SetLayer(layer);
}

}  // namespace

// ---- lifecycle ----

PlaygroundMesh* Ball::playground() const {
    return m_playground && engine::Object::IsAlive(m_playgroundId) ? m_playground : nullptr;
}

void Ball::Awake() {
    body = gameObject()->GetComponentInChildren<Rigidbody2D>(true);
    if (!body) return;
    m_baseAngularDrag = body->angularDrag();
    // The ball applies its own gravity, and a fast ball must not pass through thin ground.
    body->SetGravityScale(0.f);
    body->SetCollisionDetectionMode(Rigidbody2D::CollisionDetectionMode::Continuous);
    body->onNonFinite.Add(this, &Ball::OnNonFinite);
}

void Ball::Start() {
    m_mainCamera = engine::Camera::main();
    ResetBall();
    if (renderer) m_ballScale = renderer->transform()->localScale();
    if (m_ballBackground) m_ballBackgroundScale = m_ballBackground->transform()->localScale();
}

void Ball::OnDestroy() {
    if (body) body->onNonFinite.Remove(this, &Ball::OnNonFinite);
    const bool timeAltered = Time::timeScale != 1.f || (m_timeSlowed && Time::fixedDeltaTime != m_restoreFixedStep);
    const bool timeEffectCut = engine::TweenManager::Instance().KillByTarget(this) > 0 && timeAltered;
    // A slow motion cut short would leave the whole game slowed down.
    if (timeEffectCut) {
        Time::timeScale = 1.f;
        if (m_timeSlowed) Time::fixedDeltaTime = m_restoreFixedStep;
    }
    m_timeSlowed = false;
}

// ---- operations ----

void Ball::ResetBall() {
    m_jitterTime = 0.f;
    m_buried = false;
    m_isPerfect = false;
    m_playing = false;
    m_isInWater = false;
    m_isOnPlayground = false;
    m_wasOnPlayground = false;
    useGravity = true;
    m_canResizeBall = true;
    if (body) {
        body->SetDrag(0.f);
        SetCollisionLayer(body, engine::Physics2D::defaultLayer);
        body->SetVelocity(Vector2::zero());
        body->SetRotation(0.f);
        body->SetAngularVelocity(0.f);
        body->SetAngularDrag(m_baseAngularDrag);
    }
    Show(m_ballBackground, false);
    Show(renderer, false);
}

void Ball::Play(bool isPerfect) {
    m_playing = true;
    m_isPerfect = isPerfect;
    Show(m_ballBackground, true);
    Show(renderer, true);
}

void Ball::ChangeColor() {
    if (!Game::ApplicationManager::isInitialized()) return;
    const int id = Game::ApplicationManager::datas().selectedBallId();
    const auto& balls = Game::ApplicationManager::assets().balls;
    if (renderer && id >= 0 && id < static_cast<int>(balls.size()))
        renderer->color = balls[static_cast<size_t>(id)].ballColor;
    if (!feedback) return;
    if (id == 1)
        feedback->OnSetGoldenBallFeedbacks();
    else
        feedback->StopGoldenBallParticles();
}

void Ball::ResetTrail() {
    if (!m_trailRenderer || !body) return;
    const Vector2 p = body->position();
    m_trailRenderer->transform()->SetPosition(Vector3(p.x, p.y, kTrailZ));
    m_trailRenderer->Clear();
}

float Ball::height() const {
    if (!body) return 0.f;
    return (body->position() - m_gravityCenter).Magnitude() - m_planetRadius;
}

float Ball::lastHeight() const {
    if (!body) return 0.f;
    const Vector2 previous = body->position() - body->velocity() * Time::fixedDeltaTime;
    return (previous - m_gravityCenter).Magnitude() - m_planetRadius;
}

// ---- physics step ----

void Ball::FixedUpdate() {
    if (!body) return;
    const Vector2 fromCenter = body->position() - m_gravityCenter;
    m_up = fromCenter.Magnitude() > 1e-5f ? fromCenter / fromCenter.Magnitude() : Vector2::zero();
    if (!useGravity) return;
    if (!m_isInWater) ApplyRollingBrake();
    bool timerGrew = false;
    if (UpdateStopTimer(timerGrew)) return;
    ApplyGravity(timerGrew);
}

// Drag builds up while the ball rolls on ground that is flat relative to the planet, and
// vanishes as soon as it flies or touches a slope.
void Ball::ApplyRollingBrake() {
    const int contacts = body->GetContacts(landContact);
    if (contacts > 0 && m_playing && UnsignedAngle(landContact[0].normal, m_up) < 5.f) {
        const float c = m_isOnPlayground ? 0.05f : 0.1f;
        body->SetAngularDrag(body->angularDrag() + c);
        body->SetDrag(body->drag() + c);
    } else {
        body->SetAngularDrag(1.f);
        body->SetDrag(0.f);
    }
}

// The timer is never reset: it drains while the ball moves and keeps what a stop on a green
// left, so a putt that slows down soon is declared stopped sooner.
bool Ball::UpdateStopTimer(bool& timerGrew) {
    const float step = Time::fixedDeltaTime;
    // After a rest on a green, gravity keeps the direction it had there: a putt that leaves the
    // planet behind falls away from it for ever. Once higher than the planet is wide across its
    // radius, it counts as having come to rest again after the putt (the round's retry or end).
    if (m_playing && m_wasOnPlayground && m_planetRadius > 0.f && height() > m_planetRadius) {
        body->SetVelocity(Vector2::zero());
        body->SetAngularVelocity(0.f);
        StopInPlayground();
        return true;
    }
    // Solid ground keeps the ball out; should it still be found deep inside the planet, it would
    // never come back up (the steering turns its velocity about the centre every step and it would
    // race about in there for ever). The shot ends where it is, and the fault is told.
    if (m_playing && m_planetRadius > 0.f && height() < -kBuriedDepth) {
        engine::Log::Error(engine::Log::Str("ball: slipped into the planet (", height(),
                                            " units below the surface); the shot ends there"));
        m_buried = true;
        body->SetVelocity(Vector2::zero());
        body->SetAngularVelocity(0.f);
        // A putt ends as a putt that left the green; a drive as a stop.
        if (m_wasOnPlayground)
            StopInPlayground();
        else
            Stop();
        return true;
    }
    if (m_playing && body->velocity().Magnitude() < kStopSpeed && body->IsTouchingLayers()) {
        m_stopedTimer += step;
        if (m_stopedTimer > kStopDelay) {
            EndStop();
            return true;
        }
        timerGrew = true;
    } else if (m_stopedTimer > 0.f) {
        m_stopedTimer -= step;
    }
    // A ball caught in a notch of the ground can jitter in place above the stop speed for ever,
    // its contacts coming and going; one that has stayed within a hair of the same point, in
    // contact for a while of that time, has stopped.
    if (m_playing && (body->position() - m_jitterAnchor).Magnitude() <= kJitterReach) {
        if (body->IsTouchingLayers()) m_jitterTime += step;
        if (m_jitterTime > kJitterDelay) {
            EndStop();
            return true;
        }
    } else {
        m_jitterAnchor = body->position();
        m_jitterTime = 0.f;
    }
    return false;
}

void Ball::EndStop() {
    m_jitterTime = 0.f;
    body->SetVelocity(Vector2::zero());
    body->SetAngularVelocity(0.f);
    if (m_isOnPlayground || m_wasOnPlayground)
        StopInPlayground();
    else
        Stop();
}

// The pull equals the surface pull up to 10 units of height and grows linearly beyond.
void Ball::ApplyGravity(bool timerGrew) {
    const float h = height();
    float k = std::max(h / 10.f, 1.f);
    if (!timerGrew && !m_canResizeBall && h > m_minHeightForSizeUpdate) k = std::max(flyingHeight / 10.f, 1.f);
    const Vector2 force = engine::Physics2D::gravity() * body->mass() * k;
    if (!force.IsFinite()) {
        FailNonFinite("gravity force");
        return;
    }
    body->AddForce(force);
}

void Ball::OnNonFinite() { FailNonFinite("body state"); }

// A non-finite position or velocity cannot be simulated further: the round ends as a plain stop.
void Ball::FailNonFinite(const char* what) {
    engine::Log::Error(engine::Log::Str("Ball: non-finite ", what, "; stopping the ball"));
    if (body) body->ClearNonFinite();
    if (m_playing) Stop();
}

// ---- visuals ----

void Ball::Update() {
    if (!body) return;
    const Vector2 p = body->position();
    if (m_rendererContainer) {
        const float z = m_rendererContainer->transform()->position().z;
        m_rendererContainer->transform()->SetPosition(Vector3(p.x, p.y, z));
    }
    if (renderer) renderer->transform()->SetRotation(body->rotation());
    const Vector2 v = body->velocity();
    if (!(v == Vector2::zero())) {
        const float angle = DirectionAngle(v);
        if (m_ballBackground) m_ballBackground->transform()->SetRotation(angle);
        if (m_trailRenderer) {
            m_trailRenderer->transform()->SetRotation(angle);
            m_trailRenderer->transform()->SetPosition(Vector3(p.x, p.y, kTrailZ));
        }
    }
    if (v.SqrMagnitude() < 1.5f) Show(m_ballBackground, false);
    UpdateSize();
}

// The ball looks bigger the higher it flies.
void Ball::UpdateSize() {
    const float h = height();
    const bool grows = h > m_minHeightForSizeUpdate && m_canResizeBall;
    const float f = grows ? (h - m_minHeightForSizeUpdate) * m_sizePerHeight + 1.f : 1.f;
    if (renderer) renderer->transform()->SetLocalScale(grows ? m_ballScale * f : m_ballScale);
    if (m_ballBackground)
        m_ballBackground->transform()->SetLocalScale(
            grows ? Vector3(m_ballBackgroundScale.x * f, m_ballBackgroundScale.y * f, 1.f) : m_ballBackgroundScale);
    if (m_trailRenderer) m_trailRenderer->widthMultiplier = 0.15f * f;
}

// ---- collisions ----

void Ball::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!m_playing || !body || !collision.collider) return;
    WorldElement* element = collision.collider->gameObject()->GetComponent<WorldElement>();
    if (!element) return;
    if (body->velocity().SqrMagnitude() > 13.f) Pulse();
    if (collision.contactCount > 0) DampSlowRebound(collision);
    const Type type = element->worldElementType();
    switch (type) {
        case Type::Fair:
            OnFair(collision);
            break;
        case Type::Water:
            OnWater(collision);
            break;
        case Type::Obstacle:
            OnObstacle(collision, element);
            break;
        case Type::Playground:
            OnPlayground(collision);
            break;
        case Type::Rebound:
            OnRebound();
            break;
        default:
            break;
    }
    onLand.Invoke(type);
    if (collision.contactCount > 0) Squash(collision);
}

// A landing slower than kSlowLandingSpeed does not bounce. Without this, on the bounciest ground
// the rebound of the step's own gravity makes a hop that never dies out, and the ball skips on the
// spot for ever without the stop test ever seeing it at rest.
void Ball::DampSlowRebound(const engine::Collision2D& collision) {
    Vector2 n = collision.contacts[0].normal;
    if (Vector2::Dot(n, body->position() - collision.contacts[0].point) < 0.f) n = -n;
    const float closing = -Vector2::Dot(collision.relativeVelocity, n);
    const Vector2 v = body->velocity();
    const float away = Vector2::Dot(v, n);
    if (closing > 0.f && closing < kSlowLandingSpeed && away > 0.f) body->SetVelocity(v - n * away);
}

void Ball::OnFair(const engine::Collision2D& collision) {
    m_isOnPlayground = false;
    if (collision.contactCount > 0 && feedback)
        feedback->PlayLandFairwayParticles(0.f, collision.contacts[0].point, body->velocity().Magnitude());
}

void Ball::OnWater(const engine::Collision2D& collision) {
    m_isOnPlayground = false;
    // The water does not bounce the ball: it goes on with its approach velocity.
    body->SetVelocity(collision.relativeVelocity);
    if (collision.contactCount > 0)
        body->SetPosition(collision.contacts[0].point + collision.contacts[0].normal * 0.1f);
    if (feedback) feedback->PlayLandWaterParticles(body->position(), body->velocity().Magnitude());
    if (m_hitWaterSound) m_hitWaterSound->Play();
    // A ball that already rested on a green never sinks.
    if (m_wasOnPlayground)
        StopInPlayground();
    else
        StopInWater();
}

void Ball::OnObstacle(const engine::Collision2D& collision, WorldElement* element) {
    m_isOnPlayground = false;
    const Vector2 approach = collision.relativeVelocity;
    if (!m_isPerfect || element->isDestroyed() || approach.SqrMagnitude() <= SqrSpeedToDestroyObstacles()) return;
    // The smashed obstacle leaves the ball flying on through it.
    body->SetVelocity(approach * 0.8f);
    if (collision.contactCount > 0)
        body->SetPosition(collision.contacts[0].point + collision.contacts[0].normal * 0.1f);
    element->Deactivate(body->velocity());
    StartSlowMotion(false);
    ShakeCamera();
    if (m_explodeObstacleSound) m_explodeObstacleSound->Play();
    ReportMission(static_cast<int>(MissionType::destroy_obstacles));
}

void Ball::OnPlayground(const engine::Collision2D& collision) {
    const Vector2 approach = collision.relativeVelocity;
    if (!m_isOnPlayground) {
        const bool smashing = m_isPerfect && approach.SqrMagnitude() > SqrSpeedToDestroyObstacles();
        if (!smashing) {
            const Vector2 v = body->velocity();
            body->SetVelocity(Vector2(v.x * 0.1f, v.y * 0.5f));
        }
        if (feedback) feedback->PlayLandPlaygroundParticles(0.f, body->position(), body->velocity().Magnitude());
        m_isOnPlayground = true;
    }
    auto* mesh = collision.collider->gameObject()->GetComponent<PlaygroundMesh>();
    if (!mesh) return;
    if (mesh != m_playground) {
        if (!mesh->isFlying) body->AddForce(Vector2(0.f, 250.f));
        m_playground = mesh;
        m_playgroundId = mesh->GetInstanceID();
        m_touchPlaygroundTime = Time::time();
    }
    if (!mesh->isFlying) return;
    if (lastHeight() < mesh->distToCenter()) {
        // From below, a floating island lets the ball pass through.
        collision.collider->SetEnabled(false);
        body->SetVelocity(approach);
        StartCoroutine(EnableColliderLater(collision.collider));
    } else {
        body->SetVelocity(body->velocity() * 0.5f);
    }
}

engine::Routine Ball::EnableColliderLater(engine::Collider2D* collider) {
    const uint64_t id = collider->GetInstanceID();
    co_await engine::WaitForSecondsRealtime{0.3f};
    if (engine::Object::IsAlive(id)) collider->SetEnabled(true);
}

void Ball::OnRebound() {
    const Vector2 u = (Vector2(0.f, -500.f) - body->position()).Normalized();
    body->AddForce(Vector2(u.x * 500.f, u.y * 1500.f));
    m_isOnPlayground = false;
}

void Ball::Squash(const engine::Collision2D& collision) {
    if (!m_rendererContainer) return;
    engine::Transform* holder = m_rendererContainer->transform();
    m_squashTween.Kill();
    const float a = std::min(body->velocity().SqrMagnitude() * 0.005f, 0.8f);
    holder->SetLocalScale(Vector3(1.f + a, 1.f - a, m_ballScale.z));
    m_squashTween = engine::Tween::To([holder] { return holder->localScale(); },
                                      [holder](Vector3 s) { holder->SetLocalScale(s); }, Vector3::one(), 0.3f)
                        .SetTarget(this);
    holder->SetRotation(-UnsignedAngle(collision.contacts[0].normal, Vector2::up()));
}

void Ball::ShakeCamera() {
    if (!m_mainCamera) return;
    engine::Transform* cam = m_mainCamera->transform();
    engine::Tween::Shake([cam] { return cam->localPosition(); }, [cam](Vector3 p) { cam->SetLocalPosition(p); }, 0.4f,
                         Vector3(2.f, 2.f, 0.f), 10, 90.f, true)
        .SetUpdate(true)
        .SetTarget(this);
}

// ---- triggers ----

void Ball::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!m_playing || !body || !other) return;
    WorldElement* element = other->gameObject()->GetComponent<WorldElement>();
    if (!element) return;
    switch (element->worldElementType()) {
        case Type::Playground:
            body->AddForce(-m_up * body->velocity().Magnitude(), Rigidbody2D::ForceMode::Impulse);
            break;
        case Type::Hole:
            // A fast ball may have gone on past the cup within the step: it drops where it went in.
            body->SetPosition(body->triggerCrossing());
            if (m_enterHoleSound) m_enterHoleSound->Play();
            StopInHole();
            if (PlaygroundMesh* green = playground()) green->AnimateBasket();
            break;
        case Type::Bird:
            OnBird(element);
            break;
        case Type::SlowMo:
            OnSlowMoArea();
            break;
        default:
            break;
    }
}

void Ball::OnBird(WorldElement* element) {
    element->Deactivate(body->velocity());
    if (feedback) feedback->PlayBirdSmashParticles(body->position());
    if (m_hitBirdSound) m_hitBirdSound->Play();
    if (m_gameManager) m_gameManager->nbBirdShot += 1;
    // A kick away from the planet, tilted forward along the flight.
    const Vector2 away = Game::Helpers::GeometryHelper::Rotate(-engine::Physics2D::gravity(), -30.f);
    body->AddForce(away * 100.f);
}

void Ball::OnSlowMoArea() {
    m_timeScaleTween.Kill();
    m_fixedTimeScaleTween.Kill();
    if (m_mainCamera)
        if (auto* cam = m_mainCamera->GetComponent<CameraManager>()) cam->targetOrthographicSize = 25.f;
    isSlowMo = true;
    StartSlowMotion(true);
}

// ---- time effects ----

float Ball::GetTimeScale() { return Time::timeScale; }
void Ball::SetTimeScale(float scale) { Time::timeScale = scale; }
float Ball::GetFixedTimeScale() { return Time::fixedDeltaTime; }
void Ball::SetFixedTimeScale(float step) { Time::fixedDeltaTime = step; }

// Time nearly freezes and then comes back; the way back runs on scaled time, so it stretches in
// real time. The physics step shrinks with it so the slowed flight stays smooth.
void Ball::StartSlowMotion(bool clearsSlowMo) {
    // A slow motion that starts while another runs returns to the step the first one found.
    if (!m_timeSlowed) m_restoreFixedStep = Time::fixedDeltaTime;
    m_timeSlowed = true;
    engine::Tween::To(&Ball::GetTimeScale, &Ball::SetTimeScale, kSlowTimeScale, kSlowInDuration)
        .SetEase(engine::Ease::InSine)
        .SetTarget(this)
        .OnComplete([this] {
            m_timeScaleTween = engine::Tween::To(&Ball::GetTimeScale, &Ball::SetTimeScale, 1.f, kSlowOutDuration)
                                   .SetEase(engine::Ease::InSine)
                                   .SetTarget(this);
        });
    engine::Tween::To(&Ball::GetFixedTimeScale, &Ball::SetFixedTimeScale, kSlowFixedStep, kSlowInDuration)
        .SetEase(engine::Ease::InSine)
        .SetTarget(this)
        .OnComplete([this, clearsSlowMo] {
            m_fixedTimeScaleTween = engine::Tween::To(&Ball::GetFixedTimeScale, &Ball::SetFixedTimeScale,
                                                      m_restoreFixedStep, kSlowOutDuration)
                                        .SetEase(engine::Ease::InSine)
                                        .SetTarget(this)
                                        .OnComplete([this, clearsSlowMo] {
                                            m_timeSlowed = false;
                                            if (clearsSlowMo) isSlowMo = false;
                                        });
        });
}

// ---- stops ----

void Ball::Stop() {
    if (body) {
        body->SetVelocity(Vector2::zero());
        body->SetAngularVelocity(0.f);
    }
    m_playing = false;
    onStop.Invoke();
}

void Ball::StopInWater() {
    m_isInWater = true;
    SetCollisionLayer(body, engine::Physics2D::submergedLayer);
    body->SetAngularVelocity(0.f);
    // The ball keeps sinking slowly under its own gravity.
    body->SetDrag(10.f);
    m_playing = false;
    onStop.Invoke();
}

void Ball::StopInPlayground() {
    m_isOnPlayground = true;
    m_wasOnPlayground = true;
    m_canResizeBall = false;
    useGravity = false;
    Show(m_ballBackground, false);
    if (body) {
        body->SetVelocity(Vector2::zero());
        body->SetAngularVelocity(0.f);
    }
    onPlayground.Invoke(playground());
}

void Ball::StopInHole() {
    ReportMission(static_cast<int>(MissionType::free_throw));
    if (isRetrying) ReportMission(static_cast<int>(MissionType::retry_shot));
    if (distanceFromHoop > SniperDistance()) ReportMission(static_cast<int>(MissionType::sniper));
    body->SetVelocity(Vector2::zero());
    body->SetAngularVelocity(0.f);
    m_playing = false;
    onStopInHole.Invoke(Time::time() - m_touchPlaygroundTime);
    isRetrying = false;
}

// The distance of the sniper mission's current level; a player past the last level keeps
// measuring against the last one.
float Ball::SniperDistance() const {
    if (!Game::ApplicationManager::isInitialized()) return std::numeric_limits<float>::infinity();
    const int index = static_cast<int>(MissionType::sniper);
    const auto& missions = Game::ApplicationManager::assets().missions;
    if (index >= static_cast<int>(missions.size()) || missions[static_cast<size_t>(index)].levels.empty())
        return std::numeric_limits<float>::infinity();
    const auto& levels = missions[static_cast<size_t>(index)].levels;
    const int level =
        std::clamp(Game::ApplicationManager::datas().GetMissionLevel(index), 0, static_cast<int>(levels.size()) - 1);
    return static_cast<float>(levels[static_cast<size_t>(level)].quantity);
}

void Ball::ReportMission(int mission) { onMissionUpdate.Invoke(mission, 1, true); }

void Ball::Pulse() {
    if (VibrationActive()) engine::Haptics::Impact(engine::Haptics::Strength::Light);
}
