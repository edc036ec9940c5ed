#pragma once
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace Game::UI {

// Sprite particles for the interface: bursts of sparks, confetti or fireworks drawn as images
// over the screen that owns them. Each burst throws its particles out from one point of the
// area; they fall, spin, shrink a little and fade out over their lifetime. Stepped on scaled time.
class UIParticleBurst : public engine::Component {
public:
    struct Settings {
        std::string sprite = "particle_star";
        std::vector<engine::Color> colors{engine::Color::white()};
        int particlesPerBurst = 24;
        int bursts = 1;
        float burstInterval = 0.3f;  // seconds between bursts
        engine::Vector2 area{0.f, 0.f};  // burst centres are drawn in this box around the centre
        float speedMin = 500.f;      // reference pixels per second
        float speedMax = 900.f;
        float lifetime = 1.1f;       // seconds
        float gravity = 900.f;       // reference pixels per second², downwards
        float size = 48.f;
        bool loop = false;           // bursts again after the last one until stopped
    };

    Settings settings;

    static UIParticleBurst* Create(const std::string& name, engine::RectTransform* parent, const Settings& settings);

    void Play();
    // Stops emitting; particles already out live their lifetime.
    void Stop();
    void Clear();
    bool isPlaying() const { return m_playing; }
    int aliveCount() const;

    void Update() override;
    void OnDisable() override;

private:
    struct Particle {
        engine::Image* image = nullptr;
        engine::Vector2 position;
        engine::Vector2 velocity;
        float spin = 0.f;
        float age = 0.f;
        bool alive = false;
    };

    void Burst();
    Particle& FreeParticle();
    float Draw(float lo, float hi);

    std::vector<Particle> m_particles;
    std::mt19937 m_random{0x5eed};
    bool m_playing = false;
    int m_burstsDone = 0;
    float m_nextBurst = 0.f;
};

}  // namespace Game::UI
