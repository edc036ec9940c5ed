/*
 * Declares the component that turns moments of a round into particle, UI and trail changes. Scene
 * references are public raw pointers that start null, and play code triggers an effect by calling
 * the matching public method with the values it needs, such as an angle, a landing position and a
 * speed. The private fields keep what has to last between calls, such as the base scale, colour
 * and gradient and the latest verdict. The private particle helpers are static, so they depend
 * only on the system passed to them. GameManager::ResetGame calls ResetFeedbacks on the way back
 * to the tee, which makes it the place where an effect's leftover state has to be cleared.
 */
#pragma once
#include <string>

#include "GameAssets.h"
#include "Helpers/ObjectTemplate.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
class Image;
class TrailRenderer;
}  // namespace engine

// Forward declarations are enough because these types appear here only as pointers. A source file
// that calls into one of them has to include its header itself.
class Basketer;
class ScreenShake;

// The play scene's effect hub: particle bursts of the drive, the perfect shot and the landings,
// the gauge verdict, the trail length, the golden-ball look and the orbit-shot show. The
// round, the ball and the end-of-round panel call it; it never calls back into play logic, and
// every reference may be missing (the effect is then skipped).
class FeedbackManager : public engine::Component {
public:
    // Shared.
    ScreenShake* m_cameraShake = nullptr;
    engine::RectTransform* m_mainPanel = nullptr;
    Basketer* m_basketer = nullptr;
    float ballSpeed = 0.f;
    // Differs from the private method OnPerfectShot only in the case of its first letter: this is
    // the event others subscribe to, that one is a member function.
    engine::Event<> onPerfectShot;
    engine::Event<> onEndMenuAnimationEnd;

    // Drive.
    engine::ParticleSystem* m_shotBallParticles = nullptr;
    int m_shotBallBurstCount = 40;

    // Perfect shot.
    engine::ParticleSystem* m_perfectShotUIParticles = nullptr;
    engine::ParticleSystem* m_preparePerfectShotParticlesClub = nullptr;
    engine::ParticleSystem* m_preparePerfectShotParticlesClub2 = nullptr;
    engine::ParticleSystem* m_preparePerfectShotParticlesBall = nullptr;
    engine::ParticleSystem* m_preparePerfectShotParticlesBall2 = nullptr;
    engine::ParticleSystem* m_perfectShotParticlesBall = nullptr;
    engine::ParticleSystem* m_perfectShotParticlesBall2 = nullptr;  // also the fire of a fast perfect ball

    // Gauge verdict.
    engine::RectTransform* m_gaugeShotTextContainer = nullptr;
    engine::Text* m_gaugeShotText = nullptr;
    engine::RectTransform* m_sunBurstContainer = nullptr;
    engine::RectTransform* m_gaugeArrowFeedbackContainer = nullptr;
    engine::Image* m_gaugeArrowFeedbackImage = nullptr;
    engine::RectTransform* m_clubHouseContainer = nullptr;

    // Trail.
    engine::TrailRenderer* m_ballTrail = nullptr;
    float m_ballTrailsEmissionMultiplier = 0.01f;
    engine::Color m_goldenBallTrailColor{1.f, 0.78f, 0.24f, 1.f};

    // Landing.
    engine::ParticleSystem* m_impactGroundLow = nullptr;
    engine::ParticleSystem* m_impactGroundMedium = nullptr;
    engine::ParticleSystem* m_impactGroundHigh = nullptr;
    engine::ParticleSystem* m_impactGroundExtraHigh = nullptr;
    engine::ParticleSystem* m_landPlaygroundParticles = nullptr;
    engine::ParticleSystem* m_landSandParticles = nullptr;
    engine::ParticleSystem* m_landWaterParticles = nullptr;
    engine::ParticleSystem* m_landFairwayParticles = nullptr;

    // Golden ball.
    engine::ParticleSystem* m_onGoldenPopParticles = nullptr;
    engine::ParticleSystem* m_goldenBallParticles = nullptr;

    // Coins.
    engine::ParticleSystem* m_collectCoinsParticles = nullptr;
    engine::ParticleSystem* m_collectCoinsExplosionParticles = nullptr;
    engine::ParticleSystem* m_characterUnlockParticles = nullptr;

    // Orbit shot.
    Game::Helpers::ObjectTemplate m_orbitClubExplosionParticlesTemplate;
    // The templates are held by value, so ObjectTemplate must be a complete type here, unlike the
    // types above that are only pointed to.
    Game::Helpers::ObjectTemplate m_orbitClubParticlesTemplate;
    engine::ParticleSystem* m_orbitClubParticles = nullptr;
    engine::ParticleSystem* m_orbitClubExplosionParticles = nullptr;
    engine::ParticleSystem* m_groundSmashParticles = nullptr;
    engine::Image* m_planetImage = nullptr;
    engine::Image* m_whiteFlashImage = nullptr;
    engine::ParticleSystem* m_birdSmashParticles = nullptr;

    void OnShotParticles(float power);
    void OnPerfectShotUIFeedback();
    void OnPreparePerfectShotClub();
    void OnPreparePerfectShotBall();
    void OnShotGaugeStop(float shotAngle);
    void StartPerfectShotFire();
    void StopPerfectShotFire();
    void PlayLandFairwayParticles(float angle, engine::Vector3 landPosition, float speed);
    void PlayLandPlaygroundParticles(float angle, engine::Vector3 landPosition, float speed);
    void PlayLandWaterParticles(engine::Vector3 landPosition, float speed);
    void PlayBirdSmashParticles(engine::Vector3 position);
    void OnSetGoldenBallFeedbacks();
    void StopGoldenBallParticles();
    void PlayOrbitShotClubEffects();
    void PlayOrbitShot();
    void PlayOrbitShotBallParticles();
    void StopOrbitShot();
    void UpdateBasketer(Basketer* newBasketer);
    void UpdateWorld(const Game::GameAssets::WorldData& worldData);
    // Called by GameManager::ResetGame, which clears its own fireTrailActive right after. The two
    // belong together: fire stopped here with the flag still set would keep the next perfect drive
    // from lighting it.
    void ResetFeedbacks();
    void OnCollectCoinFeedback(float coinGain);

    // The verdict text for an arrow angle: "Perfect!", "Great!" or "Cool!".
    static std::string GaugeVerdict(float shotAngle, float minPerfectAngle, float maxPerfectAngle);
    // Returns a reference to the member, not a copy, so the text changes with the next verdict and
    // must not be kept longer than this component lives.
    const std::string& lastVerdict() const { return m_lastVerdict; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnPerfectShot();
    engine::Routine TrailRoutine();
    static void PlayAt(engine::ParticleSystem* system, engine::Vector3 position, float burst, float speedMultiplier);
    static void SetFirstBurstCount(engine::ParticleSystem* system, float count);
    // The two overloads differ only in the colour type, so a caller can pass a flat Color or a
    // Gradient without converting one into the other.
    static void SetStartColor(engine::ParticleSystem* system, const engine::Color& color);
    static void SetStartColor(engine::ParticleSystem* system, const engine::Gradient& gradient);

    engine::Vector3 m_sunBurstBaseScale{1.f, 1.f, 1.f};
    engine::Color m_gaugeArrowFeedbackImageBaseColor = engine::Color::white();
    float m_clubHouseContainerScreenXDelta = 0.f;
    float m_clubHouseContainerBaseXPosition = 0.f;
    engine::Gradient m_ballTrailBaseGradient;
    // A default Gradient can't be told apart from a real one by looking at it, so this flag, false
    // at first, says whether a base gradient is held.
    bool m_hasTrailGradient = false;
    std::string m_lastVerdict;
};
