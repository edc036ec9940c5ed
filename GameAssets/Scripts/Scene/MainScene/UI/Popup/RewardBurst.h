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

namespace Game::Scene::MainScene::UI {

// The reward popups' particle effect on the interface: sprites that fly out from the object's
// centre, slow down, spin and fade. Play emits a burst, or keeps emitting while `looping`;
// Stop ends the emission and lets the flying sprites fade out. Runs on scaled time.
class RewardBurst : public engine::Component {
public:
    std::string sprite = "particle_star";
    engine::Color color = engine::Color::white();
    int burstCount = 16;
    float emissionRate = 0.f;  // sprites per second while looping
    bool looping = false;
    float speed = 900.f;       // reference pixels per second at the start
    float lifetime = 0.9f;
    float size = 56.f;
    engine::Vector2 gravity{0.f, -900.f};

    // Builds the effect under `parent` at `position` (reference pixels from the parent's centre).
    static RewardBurst* Create(engine::RectTransform* parent, const std::string& name, engine::Vector2 position,
                               const std::string& sprite, int burstCount);

    void Play();
    void Stop();
    bool isPlaying() const { return m_playing; }
    int aliveCount() const;

    void Update() override;
    void OnDisable() override;

private:
    struct Particle {
        engine::RectTransform* rect = nullptr;
        engine::Image* image = nullptr;
        engine::Vector2 velocity;
        float spin = 0.f;
        float age = 0.f;
        bool alive = false;
    };
    void Emit(int count);
    Particle& FreeParticle();

    std::vector<Particle> m_particles;
    bool m_playing = false;
    float m_emitDebt = 0.f;
    // Its own generator, so effects never shift the game's seeded draws.
    std::minstd_rand m_random{12345u};
    float Range(float lo, float hi);
};

}  // namespace Game::Scene::MainScene::UI
