/*
 * Turns the moments of a golf shot into particles, UI tweens, camera shakes and trail changes.
 * Awake records the authored look of the animated UI and the trail, the shot methods animate away
 * from it, and ResetFeedbacks brings it back for the next round. OnPreparePerfectShotClub
 * subscribes the perfect-shot burst to onPerfectShot, OnShotParticles fires that event, and
 * ResetFeedbacks unsubscribes. TrailRoutine runs from Start and follows ballSpeed, which the orbit
 * shot methods set. The UI tweens are tagged with a target object, since KillByTarget is how they
 * are stopped.
 */
#include "Game/FeedbackManager.h"

#include <algorithm>
#include <cmath>

#include "ApplicationManager.h"
#include "Game/Basketer.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using engine::Color;
using engine::Ease;
using engine::ParticleSystem;
using engine::Tween;
using engine::Vector3;

namespace {

// The verdict's text-container pop, the sun burst and the arrow's pulse target, by verdict.
struct Verdict {
    const char* text;
    float textScale;
    float textDuration;
    Ease textEase;
    float arrowScale;
    bool sunBurst;
};

// The limits are exclusive and the perfect band is tested first, so it wins wherever it overlaps
// the 14 to 46 band. With limits 28 and 32, an angle of 30 gives Perfect, 28 falls through to
// Great, and 46 or 10 gives Cool.
Verdict VerdictFor(float angle, float minPerfect, float maxPerfect) {
    if (minPerfect < angle && angle < maxPerfect) return {"Perfect!", 1.5f, 0.8f, Ease::OutElastic, 2.1f, true};
    if (14.f < angle && angle < 46.f) return {"Great!", 1.f, 0.6f, Ease::OutBack, 1.7f, false};
    return {"Cool!", 1.f, 0.2f, Ease::OutCirc, 1.2f, false};
}

void Play(ParticleSystem* system) {
    if (system) system->Play();
}

void Stop(ParticleSystem* system) {
    if (system) system->Stop();
}

// The tween reads and writes through a raw pointer, so the transform has to outlive it. Tagging it
// with the transform lets KillByTarget end it, as OnDestroy does for the UI containers.
Tween ScaleTo(engine::Transform* t, Vector3 end, float duration) {
    return Tween::To([t] { return t->localScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, end, duration)
        .SetTarget(t);
}

Tween LocalXTo(engine::Transform* t, float x, float duration) {
    return Tween::To([t] { return t->localPosition().x; },
                     [t](float v) {
                         // The position is read afresh at each step, so changes made to y or z
                         // while the tween runs are kept.
                         Vector3 p = t->localPosition();
                         p.x = v;
                         t->SetLocalPosition(p);
                     },
                     x, duration)
        .SetTarget(t);
}

// Shakes the main camera's local position (it rides on the camera pivot) on unscaled time.
void ShakeCameraPosition(float duration, Vector3 strength, int vibrato, bool fadeOut, Ease ease, float delay) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Transform* t = camera->transform();
    Tween::Shake([t] { return t->localPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); }, duration, strength,
                 vibrato, 90.f, fadeOut)
        .SetEase(ease)
        .SetDelay(delay)
        .SetUpdate(true)
        .SetTarget(t);
}

}  // namespace

std::string FeedbackManager::GaugeVerdict(float shotAngle, float minPerfectAngle, float maxPerfectAngle) {
    return VerdictFor(shotAngle, minPerfectAngle, maxPerfectAngle).text;
}

// The base values have to be captured before any tween touches these objects, because
// ResetFeedbacks and StopGoldenBallParticles restore from them; a later capture would store a
// half-animated look.
void FeedbackManager::Awake() {
    if (m_gaugeShotTextContainer) m_gaugeShotTextContainer->transform()->SetLocalScale({0.f, 0.f, 0.f});
    if (m_perfectShotUIParticles) m_perfectShotUIParticles->transform()->Translate({0.f, 0.f, 1.f});
    if (m_sunBurstContainer) m_sunBurstBaseScale = m_sunBurstContainer->transform()->localScale();
    if (m_gaugeArrowFeedbackImage) m_gaugeArrowFeedbackImageBaseColor = m_gaugeArrowFeedbackImage->color();
    if (m_clubHouseContainer) m_clubHouseContainerBaseXPosition = m_clubHouseContainer->transform()->localPosition().x;
    if (m_ballTrail) {
        m_ballTrailBaseGradient = m_ballTrail->colorGradient;
        m_hasTrailGradient = true;
    }
}

void FeedbackManager::Start() {
    if (m_mainPanel) m_clubHouseContainerScreenXDelta = m_mainPanel->rect().width;
    StartCoroutine(TrailRoutine());
}

// Handlers and tweens hold raw pointers to this object and its UI, so they are removed here.
// Killing by this ends the sequence that OnShotGaugeStop creates with this as its target.
void FeedbackManager::OnDestroy() {
    onPerfectShot.RemoveOwner(this);
    for (auto* rect : {m_gaugeShotTextContainer, m_sunBurstContainer, m_gaugeArrowFeedbackContainer, m_clubHouseContainer})
        if (rect) engine::TweenManager::Instance().KillByTarget(rect->transform());
    for (engine::Image* image : {m_gaugeArrowFeedbackImage, m_whiteFlashImage})
        if (image) engine::TweenManager::Instance().KillByTarget(image);
    engine::TweenManager::Instance().KillByTarget(this);
}

engine::Routine FeedbackManager::TrailRoutine() {
    for (;;) {
        // Each frame covers 30% of the gap between the trail's time and its target, ballSpeed
        // times the multiplier. From 0 towards 1 that gives 0.3, 0.51, 0.657, so a jump in
        // ballSpeed lengthens or shortens the trail gradually.
        if (m_ballTrail) m_ballTrail->time += (ballSpeed * m_ballTrailsEmissionMultiplier - m_ballTrail->time) * 0.3f;
        co_await engine::NextFrame{};
    }
}

// GetBurst fills a local copy, so the changed burst has to be written back with SetBurst. A system
// with no bursts is left alone, as there is no index 0 to read.
void FeedbackManager::SetFirstBurstCount(ParticleSystem* system, float count) {
    if (!system || system->emission.burstCount() == 0) return;
    ParticleSystem::Burst burst = system->emission.GetBurst(0);
    burst.count = engine::MinMaxCurve(count);
    system->emission.SetBurst(0, burst);
}

void FeedbackManager::SetStartColor(ParticleSystem* system, const Color& color) {
    if (system) system->main.startColor = engine::MinMaxGradient(color);
}

void FeedbackManager::SetStartColor(ParticleSystem* system, const engine::Gradient& gradient) {
    if (system) system->main.startColor = engine::MinMaxGradient(gradient);
}

// Moves the effect in x and y but keeps its own z, which preserves its authored depth. Burst count
// and speed are set before Play so that the new emission uses them. A null system is accepted,
// which PlayLandFairwayParticles relies on for very slow landings.
void FeedbackManager::PlayAt(ParticleSystem* system, Vector3 position, float burst, float speedMultiplier) {
    if (!system) return;
    const Vector3 own = system->transform()->position();
    system->transform()->SetPosition({position.x, position.y, own.z});
    SetFirstBurstCount(system, burst);
    system->main.startSpeedMultiplier = speedMultiplier;
    system->Play();
}

void FeedbackManager::OnShotParticles(float power) {
    SetFirstBurstCount(m_shotBallParticles, static_cast<float>(m_shotBallBurstCount) * power);
    Play(m_shotBallParticles);
    // OnPerfectShot runs from here once OnPreparePerfectShotClub has subscribed it; without that,
    // the shot shows just the ball burst.
    if (onPerfectShot.HasHandlers()) onPerfectShot.Invoke();
}

void FeedbackManager::OnPerfectShot() {
    Play(m_perfectShotParticlesBall);
    Play(m_perfectShotParticlesBall2);
}

void FeedbackManager::OnPerfectShotUIFeedback() { Play(m_perfectShotUIParticles); }

void FeedbackManager::OnPreparePerfectShotClub() {
    Play(m_preparePerfectShotParticlesClub);
    Play(m_preparePerfectShotParticlesClub2);
    onPerfectShot.Add(this, &FeedbackManager::OnPerfectShot);
}

void FeedbackManager::OnPreparePerfectShotBall() {
    Play(m_preparePerfectShotParticlesBall);
    Play(m_preparePerfectShotParticlesBall2);
}

void FeedbackManager::OnShotGaugeStop(float shotAngle) {
    const auto& game = Game::ApplicationManager::config().game;
    const Verdict verdict = VerdictFor(shotAngle, game.minPerfectAngle, game.maxPerfectAngle);
    m_lastVerdict = verdict.text;
    if (m_gaugeShotText) m_gaugeShotText->SetText(verdict.text);
    if (m_gaugeShotTextContainer) {
        const float s = verdict.textScale;
        ScaleTo(m_gaugeShotTextContainer->transform(), {s, s, s}, verdict.textDuration).SetEase(verdict.textEase);
    }
    if (verdict.sunBurst && m_sunBurstContainer) {
        engine::Transform* sun = m_sunBurstContainer->transform();
        sun->gameObject()->SetActive(true);
        Tween::To([sun] { return sun->localRotation(); }, [sun](float r) { sun->SetLocalRotation(r); }, 180.f, 5.f)
            .SetRelative()
            .SetTarget(sun);
        // Loops without end, so it runs until its target is killed, which ResetFeedbacks does
        // before it hides the burst.
        Tween::Punch([sun] { return sun->localScale(); }, [sun](Vector3 s) { sun->SetLocalScale(s); },
                     Vector3{1.f, 1.f, 1.f}, 1.f, 0, 0.5f)
            .SetLoops(-1)
            .SetTarget(sun);
    }
    // On the shared timeline the arrow scales from 0 to 2 s, its image fades from 1.5 to 2 s, and
    // the club house slides away from 0 to 1 s. Missing UI parts are simply left out.
    engine::Sequence sequence = engine::Sequence::Create().SetTarget(this);
    if (m_gaugeArrowFeedbackContainer) {
        const float s = verdict.arrowScale;
        sequence.Insert(0.f, ScaleTo(m_gaugeArrowFeedbackContainer->transform(), {s, s, s}, 2.f).SetEase(Ease::OutExpo));
    }
    if (m_gaugeArrowFeedbackImage) {
        engine::Image* image = m_gaugeArrowFeedbackImage;
        sequence.Insert(1.5f, Tween::To([image] { return image->color().a; }, [image](float a) { image->SetAlpha(a); },
                                        0.f, 0.5f)
                                  .SetTarget(image));
    }
    if (m_clubHouseContainer)
        sequence.Insert(0.f, LocalXTo(m_clubHouseContainer->transform(), m_clubHouseContainerScreenXDelta, 1.f)
                                 .SetEase(Ease::InBack));
}

void FeedbackManager::StartPerfectShotFire() { Play(m_perfectShotParticlesBall2); }

void FeedbackManager::StopPerfectShotFire() { Stop(m_perfectShotParticlesBall2); }

void FeedbackManager::PlayLandFairwayParticles(float /*angle*/, Vector3 landPosition, float speed) {
    if (m_landFairwayParticles && !m_landFairwayParticles->isStopped()) return;
    ParticleSystem* impact = nullptr;
    if (speed >= 500.f)
        impact = m_impactGroundExtraHigh;
    else if (speed >= 250.f)
        impact = m_impactGroundHigh;
    else if (speed >= 50.f)
        impact = m_impactGroundMedium;
    else if (speed > 1.f)
        impact = m_impactGroundLow;
    // The tier picks the system, while the clamped speed sizes it: 300 clamps to 10 and gives a
    // burst of 30 at speed multiplier 3, and 5 gives 15 at 1.5. At a speed of 1 or less impact is
    // still null and PlayAt does nothing.
    const float c = std::clamp(speed, 3.f, 10.f);
    PlayAt(impact, landPosition, c * 3.f, c * 0.3f);
}

void FeedbackManager::PlayLandPlaygroundParticles(float /*angle*/, Vector3 landPosition, float speed) {
    if (speed <= 1.f || !m_landPlaygroundParticles || !m_landPlaygroundParticles->isStopped()) return;
    const float c = std::clamp(speed, 3.f, 10.f);
    PlayAt(m_landPlaygroundParticles, landPosition, c * 3.f, c * 0.3f);
}

void FeedbackManager::PlayLandWaterParticles(Vector3 landPosition, float speed) {
    if (!m_landWaterParticles || !m_landWaterParticles->isStopped()) return;
    PlayAt(m_landWaterParticles, landPosition, speed * 3.f, speed * 0.3f);
}

void FeedbackManager::PlayBirdSmashParticles(Vector3 position) {
    if (!m_birdSmashParticles) return;
    const Vector3 own = m_birdSmashParticles->transform()->position();
    m_birdSmashParticles->transform()->SetPosition({position.x, position.y, own.z});
    m_birdSmashParticles->Play();
}

void FeedbackManager::OnSetGoldenBallFeedbacks() {
    Play(m_onGoldenPopParticles);
    Play(m_goldenBallParticles);
    // One colour at both ends, with alpha falling from 1 to 0 along the trail. It replaces the
    // authored gradient until StopGoldenBallParticles puts back the copy taken in Awake.
    if (m_ballTrail)
        m_ballTrail->colorGradient = engine::Gradient({{m_goldenBallTrailColor, 0.f}, {m_goldenBallTrailColor, 1.f}},
                                                      {{1.f, 0.f}, {0.f, 1.f}});
}

void FeedbackManager::StopGoldenBallParticles() {
    Stop(m_goldenBallParticles);
    if (m_ballTrail && m_hasTrailGradient) m_ballTrail->colorGradient = m_ballTrailBaseGradient;
}

void FeedbackManager::PlayOrbitShotClubEffects() {
    Play(m_orbitClubParticles);
    Play(m_preparePerfectShotParticlesClub);
    const float delay = m_orbitClubParticles ? m_orbitClubParticles->main.startDelay.constant() + 0.01f : 0.01f;
    ShakeCameraPosition(0.7f, {1.5f, 1.5f, 0.f}, 10, true, Ease::OutCirc, delay);
    Play(m_orbitClubExplosionParticles);
    // The tweens capture this local pointer rather than the member, so a later UpdateBasketer does
    // not redirect a swing already in progress.
    Basketer* basketer = m_basketer;
    if (!basketer) return;
    // The swing slows to a near-freeze while the club charges, then resumes.
    auto get = [basketer] { return basketer->GetPerfectShotSpeed(); };
    auto set = [basketer](float v) { basketer->SetPerfectShotSpeed(v); };
    // Waits 0.5 s, drops the speed to 0.1 over 0.5 s, holds it for 0.6 s, then returns to 1 in 0.1
    // s: 1.7 s in all.
    Tween::To(get, set, 0.1f, 0.5f)
        .SetEase(Ease::InExpo)
        .SetDelay(0.5f)
        .SetTarget(basketer)
        .OnComplete([get, set, basketer] { Tween::To(get, set, 1.f, 0.1f).SetDelay(0.6f).SetTarget(basketer); });
}

void FeedbackManager::PlayOrbitShot() {
    Play(m_perfectShotParticlesBall2);
    ballSpeed = 60000.f;
}

void FeedbackManager::PlayOrbitShotBallParticles() {
    ShakeCameraPosition(5.f, {1.f, 1.f, 0.f}, 15, false, Ease::Linear, 0.f);
    if (engine::Camera* camera = engine::Camera::main()) {
        engine::Transform* t = camera->transform();
        // Ten loops of 0.5 s last the same 5 s as the position shake above, so both end together.
        Tween::Shake([t] { return t->localRotation(); }, [t](float r) { t->SetLocalRotation(r); }, 0.5f, 0.4f, 15,
                     90.f, false)
            .SetEase(Ease::Linear)
            .SetLoops(10, engine::TweenBase::LoopType::Incremental)
            .SetUpdate(true)
            .SetTarget(t);
    }
    Play(m_groundSmashParticles);
}

void FeedbackManager::StopOrbitShot() {
    Stop(m_perfectShotParticlesBall2);
    ballSpeed = 0.f;
    if (m_planetImage) m_planetImage->SetAlpha(0.f);
}

void FeedbackManager::UpdateBasketer(Basketer* newBasketer) {
    m_basketer = newBasketer;
    // Cleared first, so that a golfer without a club leaves null pointers, which the play helpers
    // skip, rather than the previous club's effects.
    m_orbitClubParticles = nullptr;
    m_orbitClubExplosionParticles = nullptr;
    if (!newBasketer || !newBasketer->club) return;
    engine::Transform* club = newBasketer->club->transform();
    // The effects burst from the club head. Our club art is 0.7 units from grip to head, and the
    // golfer rig marks the head with the club's first child: a fixed offset two units below the
    // grip would bury them in the ground under the golfer.
    const Vector3 head = club->childCount() > 0 ? club->GetChild(0)->localPosition() : Vector3{};
    auto make = [&](const Game::Helpers::ObjectTemplate& fx) -> ParticleSystem* {
        engine::GameObject* object = fx.Instantiate(club);
        if (!object) return nullptr;
        object->transform()->SetLocalPosition(head);
        return object->GetComponent<ParticleSystem>();
    };
    m_orbitClubParticles = make(m_orbitClubParticlesTemplate);
    m_orbitClubExplosionParticles = make(m_orbitClubExplosionParticlesTemplate);
}

void FeedbackManager::UpdateWorld(const Game::GameAssets::WorldData& worldData) {
    const auto& colors = worldData.landParticlesColor;
    // Colours are matched by index, so this order has to follow that of landParticlesColor. A
    // shorter list leaves the remaining systems unchanged, and entries past the fourth are
    // ignored.
    ParticleSystem* systems[] = {m_landPlaygroundParticles, m_landSandParticles, m_landWaterParticles,
                                 m_landFairwayParticles};
    for (size_t i = 0; i < 4 && i < colors.size(); ++i) SetStartColor(systems[i], colors[i]);
    SetStartColor(m_birdSmashParticles, worldData.birdsColor);
}

void FeedbackManager::ResetFeedbacks() {
    if (m_gaugeShotTextContainer) m_gaugeShotTextContainer->transform()->SetLocalScale({0.f, 0.f, 0.f});
    if (m_gaugeArrowFeedbackImage) {
        // The fade is killed before the colour is restored; a tween still running would write its
        // alpha over it.
        engine::TweenManager::Instance().KillByTarget(m_gaugeArrowFeedbackImage);
        m_gaugeArrowFeedbackImage->SetColor(m_gaugeArrowFeedbackImageBaseColor);
    }
    if (m_gaugeArrowFeedbackContainer) m_gaugeArrowFeedbackContainer->transform()->SetLocalScale({1.f, 1.f, 1.f});
    if (m_sunBurstContainer) {
        engine::Transform* sun = m_sunBurstContainer->transform();
        // Ends the endless punch first, or it would go on overwriting the scale restored below.
        engine::TweenManager::Instance().KillByTarget(sun);
        sun->SetLocalScale(m_sunBurstBaseScale);
        sun->gameObject()->SetActive(false);
    }
    if (m_clubHouseContainer)
        LocalXTo(m_clubHouseContainer->transform(), m_clubHouseContainerBaseXPosition, 1.f).SetEase(Ease::OutBack);
    StopPerfectShotFire();
    StopGoldenBallParticles();
    // Without this the next ordinary shot would still fire the perfect burst in OnShotParticles.
    onPerfectShot.Remove(this, &FeedbackManager::OnPerfectShot);
}

void FeedbackManager::OnCollectCoinFeedback(float coinGain) {
    // The exponent makes the particles grow slower than the coins: 16 coins give 8 and 10000 give
    // 1000. The same number serves as the burst count and as the emission rate.
    const float c = std::pow(coinGain, 0.75f);
    SetFirstBurstCount(m_collectCoinsExplosionParticles, c);
    Play(m_collectCoinsExplosionParticles);
    if (m_collectCoinsParticles) {
        m_collectCoinsParticles->emission.rateOverTime = engine::MinMaxCurve(c);
        m_collectCoinsParticles->Play();
    }
}
