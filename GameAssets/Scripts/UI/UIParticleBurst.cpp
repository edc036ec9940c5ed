/*
 * Emits groups of sprite images and moves them with simple physics. Play arms a timer, Update
 * fires Burst each time it runs out and then steps the live particles. Expired ones stay in
 * m_particles as hidden images for FreeParticle to reuse, so the pool grows no larger than the
 * most particles alive at once. All randomness comes through Draw from one generator per object.
 */
#include "UI/UIParticleBurst.h"

#include <cmath>

#include "UI/UIFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Game::UI {

using engine::Vector2;

UIParticleBurst* UIParticleBurst::Create(const std::string& name, engine::RectTransform* parent, const Settings& settings) {
    engine::RectTransform* rect = UIFactory::Fill(name, parent);
    auto* burst = rect->gameObject()->AddComponent<UIParticleBurst>();
    burst->settings = settings;
    return burst;
}

float UIParticleBurst::Draw(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_random); }

// The zero timer makes the first burst come with the next Update. Calling this while playing
// restarts the burst count but leaves flying particles alone.
void UIParticleBurst::Play() {
    m_playing = true;
    m_burstsDone = 0;
    m_nextBurst = 0.f;
}

void UIParticleBurst::Stop() { m_playing = false; }

void UIParticleBurst::Clear() {
    for (Particle& p : m_particles) {
        p.alive = false;
        if (p.image) p.image->gameObject()->SetActive(false);
    }
}

// Particles are not stepped while disabled, so they are cleared rather than left frozen for the
// next showing.
void UIParticleBurst::OnDisable() {
    Stop();
    Clear();
}

int UIParticleBurst::aliveCount() const {
    int n = 0;
    for (const Particle& p : m_particles) n += p.alive ? 1 : 0;
    return n;
}

UIParticleBurst::Particle& UIParticleBurst::FreeParticle() {
    for (Particle& p : m_particles)
        if (!p.alive) return p;
    // Sprite and size are read only when an image is created; later changes to those settings do
    // not reach pooled images.
    auto* rect = UIFactory::Node("Particle", gameObject()->GetComponent<engine::RectTransform>(), {0.5f, 0.5f}, {0.f, 0.f},
                                 {settings.size, settings.size});
    Particle p;
    p.image = UIFactory::Picture(rect, settings.sprite);
    p.image->raycastTarget = false;
    p.image->preserveAspect = true;
    m_particles.push_back(p);
    // The reference is good only until the next call, since growing the vector can move its
    // elements.
    return m_particles.back();
}

void UIParticleBurst::Burst() {
    const Vector2 centre{Draw(-0.5f, 0.5f) * settings.area.x, Draw(-0.5f, 0.5f) * settings.area.y};
    // One colour serves the whole burst. The 0.999 limit keeps the index in range: with 3 colours
    // the product is at most 2.997, giving index 2.
    const engine::Color color =
        settings.colors.empty() ? engine::Color::white()
                                : settings.colors[static_cast<size_t>(Draw(0.f, 0.999f) * static_cast<float>(settings.colors.size()))];
    for (int i = 0; i < settings.particlesPerBurst; ++i) {
        Particle& p = FreeParticle();
        // Each particle gets an equal slice of the circle plus up to 0.6 of a slice: with 24
        // particles, number 2 leaves between 30 and 39 degrees.
        const float angle = (static_cast<float>(i) + Draw(0.f, 0.6f)) * 6.2831853f / static_cast<float>(settings.particlesPerBurst);
        const float speed = Draw(settings.speedMin, settings.speedMax);
        p.position = centre;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.spin = Draw(-360.f, 360.f);
        p.age = 0.f;
        p.alive = true;
        p.image->SetColor(color);
        p.image->transform()->SetLocalScale({1.f, 1.f, 1.f});
        p.image->gameObject()->SetActive(true);
        p.image->gameObject()->GetComponent<engine::RectTransform>()->SetAnchoredPosition(centre);
    }
}

void UIParticleBurst::Update() {
    const float dt = engine::Time::deltaTime();
    if (m_playing) {
        m_nextBurst -= dt;
        // A long frame catches up on missed bursts: at an interval of 0.3, a first step of 0.7
        // fires three and leaves 0.2. When looping, the interval must be positive or this never
        // ends.
        while (m_playing && m_nextBurst <= 0.f) {
            Burst();
            ++m_burstsDone;
            m_nextBurst += settings.burstInterval;
            if (m_burstsDone >= settings.bursts) {
                if (settings.loop)
                    m_burstsDone = 0;
                else
                    m_playing = false;
            }
        }
    }
    for (Particle& p : m_particles) {
        if (!p.alive) continue;
        p.age += dt;
        if (p.age >= settings.lifetime) {
            p.alive = false;
            p.image->gameObject()->SetActive(false);
            continue;
        }
        // Air drag slows the burst so it hangs before it falls.
        p.velocity = p.velocity * (1.f / (1.f + 2.2f * dt));
        p.velocity.y -= settings.gravity * dt;
        p.position = p.position + p.velocity * dt;
        const float t = p.age / settings.lifetime;
        engine::Color c = p.image->color();
        // Opaque for the first 60 percent of the lifetime, then a linear fade: at 0.8 alpha is
        // 0.5. This replaces any alpha in the chosen colour.
        c.a = t < 0.6f ? 1.f : 1.f - (t - 0.6f) / 0.4f;
        p.image->SetColor(c);
        const float s = 1.f - 0.35f * t;
        p.image->transform()->SetLocalScale({s, s, 1.f});
        p.image->transform()->Rotate(p.spin * dt);
        p.image->gameObject()->GetComponent<engine::RectTransform>()->SetAnchoredPosition(p.position);
    }
}

}  // namespace Game::UI
