#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/render/MinMaxCurve.h"
#include "engine/render/MinMaxGradient.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// Emits, moves and draws sprite particles. Stepped each frame in the Update phase on scaled time
// (or unscaled with main.useUnscaledTime), drawn as camera-facing quads in emission order.
// States: stopped (nothing alive, not emitting), playing (emitting, or stopped emitting with
// particles still alive: they live out their lifetime and fade), paused. A non-looping system
// stops emitting after `duration` and becomes stopped when its last particle dies.
// Play/Stop/Pause/Clear act on the systems of child objects too unless told otherwise.
class ParticleSystem : public Renderer {
public:
    enum class SimulationSpace { Local, World };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    struct MainModule {
        float duration = 5.f;
        bool loop = true;
        MinMaxCurve startDelay{0.f};
        MinMaxCurve startLifetime{5.f};
        MinMaxCurve startSpeed{5.f};
        MinMaxCurve startSize{1.f};
        MinMaxCurve startRotation{0.f};  // degrees
        MinMaxGradient startColor;
        // Multiply the sampled start values (a designer scales a whole range with one number).
        float startLifetimeMultiplier = 1.f;
        float startSpeedMultiplier = 1.f;
        float startSizeMultiplier = 1.f;
        float gravityModifier = 0.f;  // times ParticleSystem::gravity
        SimulationSpace simulationSpace = SimulationSpace::Local;
        float simulationSpeed = 1.f;
        bool useUnscaledTime = false;
        int maxParticles = 1000;
        bool playOnAwake = true;
    };

    struct Burst {
        float time = 0.f;
        MinMaxCurve count{30.f};
        int cycleCount = 1;  // 0 repeats for ever
        float repeatInterval = 0.01f;
        float probability = 1.f;
    };

    struct EmissionModule {
        bool enabled = true;
        MinMaxCurve rateOverTime{10.f};  // particles per second
        float rateOverTimeMultiplier = 1.f;
        std::vector<Burst> bursts;

        int burstCount() const { return static_cast<int>(bursts.size()); }
        Burst GetBurst(int index) const;
        void SetBurst(int index, const Burst& burst);
    };

    // Where particles start and which way they go, in the system's space before `rotation`
    // (degrees, counter-clockwise) and `position` apply. Cone: from a base segment of half-width
    // `radius` along x, heading up (+y) and fanning out to `angle` degrees at the base's ends.
    // Circle: from inside a disc of `radius` (only its rim when radiusThickness is 0), heading
    // outwards, over `arc` degrees from +x. Edge: from the base segment, straight up. Point: from
    // the centre, straight up.
    struct ShapeModule {
        enum class Type { Cone, Circle, Edge, Point };
        bool enabled = true;
        Type type = Type::Cone;
        float radius = 1.f;
        float angle = 25.f;
        float arc = 360.f;
        float radiusThickness = 1.f;
        float rotation = 0.f;
        Vector2 position{};
    };

    // Multiplies the start colour over the particle's life (0 birth, 1 death). On by default with
    // a fade-out over the last 30 %, so particles vanish smoothly rather than popping.
    struct ColorOverLifetimeModule {
        bool enabled = true;
        Gradient color{{{Color::white(), 0.f}}, {{1.f, 0.f}, {1.f, 0.7f}, {0.f, 1.f}}};
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        AnimationCurve size;  // multiplier over the life
    };
    struct RotationOverLifetimeModule {
        bool enabled = false;
        MinMaxCurve angularVelocity{0.f};  // degrees per second
    };
    // Slows particles: v <- v / (1 + dt * drag).
    struct LimitVelocityModule {
        bool enabled = false;
        float drag = 0.f;
    };

    ParticleSystem();
    ~ParticleSystem() override;

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    RotationOverLifetimeModule rotationOverLifetime;
    LimitVelocityModule limitVelocityOverLifetime;
    // The particle image (a material's texture wins over it; without either, a soft round dot).
    std::shared_ptr<Sprite> sprite;
    bool useAutoRandomSeed = true;
    uint32_t randomSeed = 0;

    // The world's pull on particles with a gravity modifier; kept equal to the physics gravity.
    static inline Vector2 gravity{0.f, -9.81f};

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, playing or not.
    void Emit(int count);

    bool isPlaying() const { return m_state == State::Playing; }
    bool isStopped() const { return m_state == State::Stopped; }
    bool isPaused() const { return m_state == State::Paused; }
    bool isEmitting() const { return m_state == State::Playing && m_emitting; }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    // Playback time within the current cycle, in seconds.
    float time() const { return m_time; }

    // A live particle as Draw shows it, for a system drawn by something other than the cameras
    // (an interface graphic): centre in simulation space, size after the size curve, rotation in
    // degrees, colour after the colour gradient. Invisible particles are left out.
    struct ParticleLook {
        Vector2 position;
        float size = 0.f;
        float rotation = 0.f;
        Color color;
    };
    void GetParticles(std::vector<ParticleLook>& out) const;
    // Simulation space to world space (identity for world simulation).
    Affine2D simulationToWorld() const { return SimulationToWorld(); }

    // One frame of simulation on the frame clock (called by the render system).
    void Simulate();
    // Advances by `dt` seconds (before simulationSpeed).
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;
    Bounds bounds() const override;
    void Draw(RenderContext& context) override;

private:
    enum class State { Stopped, Playing, Paused };
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0.f;
        float lifetime = 1.f;
        float size = 1.f;
        float rotation = 0.f;
        float angularVelocity = 0.f;
        Color color;
    };

    template <typename F>
    void ForEachSystem(bool withChildren, F f);
    void PlaySelf();
    void StopSelf(StopBehavior behavior);
    float Random01();
    void Spawn(float preAge);
    void Step(Particle& p, float dt, Vector2 gravityStep) const;
    void StepParticles(float dt);
    void EmitOverCycle(float dt);
    void FireBursts();
    Affine2D SimulationToWorld() const;
    bool Look(const Particle& p, ParticleLook& look) const;

    State m_state = State::Stopped;
    bool m_emitting = false;
    float m_time = 0.f;
    float m_delayLeft = 0.f;
    float m_rateAccumulator = 0.f;
    std::vector<int> m_burstCyclesFired;
    std::vector<Particle> m_particles;
    std::mt19937 m_random;
    std::vector<RenderVertex> m_vertices;
    std::vector<int> m_indices;
};

}  // namespace engine
