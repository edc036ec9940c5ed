#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {
class RectTransform;
}

namespace Game::UI {

// Draws the particles of the engine particle system on its own object inside the interface, in
// the canvas's draw order (over the screen under it, under what is drawn after). The system is
// switched off for the cameras; this graphic steps it each frame. Local systems follow their
// object (and its scale); world systems live in canvas pixels and keep their own size.
class UIParticles : public engine::Graphic {
public:
    // How a system looks: the sprite, colour, sizes and speeds in reference pixels.
    struct Look {
        std::string sprite = "particle_sparkle";
        engine::Color color = engine::Color::white();
        float count = 20.f;     // burst size; 0 for a stream
        float rate = 0.f;       // particles per second of a stream
        float speed = 600.f;
        float lifetime = 0.8f;
        float size = 40.f;
        float gravity = 0.f;    // pull downwards in pixels per second squared
        float spread = 360.f;   // a circle's arc; with `cone` the cone's half angle
        bool cone = false;
        float radius = 10.f;
        float direction = 0.f;  // degrees counter-clockwise from straight up (a cone's axis)
        float duration = 0.2f;
        bool loop = false;
        bool world = true;      // world (canvas) simulation space
        float spin = 0.f;       // degrees per second, either way
        engine::Color endColor{0.f, 0.f, 0.f, 0.f};  // a second start colour to pick between (none when clear)
    };

    engine::ParticleSystem* system() const { return m_system; }
    void Play();
    void Stop();

    // A stopped system under `parent` at its centre.
    static UIParticles* Create(const std::string& name, engine::RectTransform* parent, const Look& look);

    void Awake() override;
    void Update() override;
    bool Raycast(engine::Vector2) const override { return false; }
    void Draw(const engine::UIDrawContext& context) override;

private:
    engine::ParticleSystem* m_system = nullptr;
    std::vector<engine::ParticleSystem::ParticleLook> m_looks;
    std::vector<engine::UIDrawList::Vertex> m_vertices;
    std::vector<int> m_indices;
};

}  // namespace Game::UI
