/*
 * Simulates a small particle effect with ordinary UI images kept in a pool. Play throws out a
 * burst, and Update adds continuous emission while looping, then moves, spins, scales and fades
 * each living sprite. A sprite past its lifetime is only hidden, and its slot is reused by a later
 * emission. Disabling the object ends everything at once, unlike Stop.
 */
#include "Scene/MainScene/UI/Popup/RewardBurst.h"

#include <algorithm>
#include <cmath>

#include "UI/UIFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Game::Scene::MainScene::UI {

using Game::UI::UIFactory;

RewardBurst* RewardBurst::Create(engine::RectTransform* parent, const std::string& name, engine::Vector2 position,
                                 const std::string& sprite, int burstCount) {
    engine::RectTransform* rect = UIFactory::Node(name, parent, {0.5f, 0.5f}, position, {10.f, 10.f});
    auto* burst = rect->gameObject()->AddComponent<RewardBurst>();
    burst->sprite = sprite;
    burst->burstCount = burstCount;
    return burst;
}

// A burst is added to the sprites already flying. When not looping, m_playing stays false and the
// burst is all that is emitted.
void RewardBurst::Play() {
    m_playing = looping;
    m_emitDebt = 0.f;
    Emit(burstCount);
}

void RewardBurst::Stop() { m_playing = false; }

int RewardBurst::aliveCount() const {
    return static_cast<int>(std::count_if(m_particles.begin(), m_particles.end(), [](const Particle& p) { return p.alive; }));
}

// Reuses a dead slot or grows the pool. The reference is good only until the next call, since
// push_back may move the vector. Sprite and size are applied only when a node is built, so set
// them before the first Play.
RewardBurst::Particle& RewardBurst::FreeParticle() {
    for (Particle& p : m_particles)
        if (!p.alive) return p;
    Particle p;
    p.rect = UIFactory::Node("Particle", gameObject()->GetComponent<engine::RectTransform>(), {0.5f, 0.5f}, {0.f, 0.f},
                             {size, size});
    p.image = UIFactory::Picture(p.rect, sprite, color);
    p.image->raycastTarget = false;
    p.image->preserveAspect = true;
    m_particles.push_back(p);
    return m_particles.back();
}

float RewardBurst::Range(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(m_random);
}

void RewardBurst::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        Particle& p = FreeParticle();
        // The angle covers a full turn in radians. With the default speed of 900, the line below
        // gives between 405 and 900.
        const float angle = Range(0.f, 6.2831853f);
        const float s = speed * Range(0.45f, 1.f);
        p.velocity = {std::cos(angle) * s, std::sin(angle) * s};
        p.spin = Range(-360.f, 360.f);
        p.age = 0.f;
        p.alive = true;
        p.rect->SetAnchoredPosition({0.f, 0.f});
        p.rect->transform()->SetLocalRotation(Range(0.f, 360.f));
        p.rect->transform()->SetLocalScale({1.f, 1.f, 1.f});
        p.image->SetColor(color);
        p.rect->gameObject()->SetActive(true);
    }
}

// The drag factor is clamped at zero, so a frame longer than about 0.45 s cancels the old velocity
// instead of reversing it.
void RewardBurst::Update() {
    const float dt = engine::Time::deltaTime();
    if (m_playing && emissionRate > 0.f) {
        m_emitDebt += emissionRate * dt;
        // Whole sprites are emitted and the fraction is carried over. At 20 per second and 0.016 s
        // frames the debt grows by 0.32, so the fourth frame reaches 1.28, emits one and keeps
        // 0.28.
        const int n = static_cast<int>(m_emitDebt);
        m_emitDebt -= static_cast<float>(n);
        Emit(n);
    }
    for (Particle& p : m_particles) {
        if (!p.alive) continue;
        p.age += dt;
        if (p.age >= lifetime) {
            p.alive = false;
            p.rect->gameObject()->SetActive(false);
            continue;
        }
        // A soft drag so the sprites slow down as they spread, then fall.
        p.velocity = p.velocity * std::max(0.f, 1.f - 2.2f * dt) + gravity * dt;
        p.rect->SetAnchoredPosition(p.rect->anchoredPosition() + p.velocity * dt);
        p.rect->transform()->Rotate(p.spin * dt);
        const float t = p.age / lifetime;
        // Grows from 0.4 to 1 during the first 15% of the life, then shrinks slowly to 0.66 at the
        // end.
        const float scale = t < 0.15f ? 0.4f + 4.f * t : 1.f - 0.4f * (t - 0.15f);
        p.rect->transform()->SetLocalScale({scale, scale, 1.f});
        engine::Color c = color;
        c.a *= t < 0.6f ? 1.f : 1.f - (t - 0.6f) / 0.4f;  // fades out, never pops away
        p.image->SetColor(c);
    }
}

// Hides the sprites too, so none hang frozen in place when the object is enabled again.
void RewardBurst::OnDisable() {
    m_playing = false;
    for (Particle& p : m_particles) {
        p.alive = false;
        if (p.rect) p.rect->gameObject()->SetActive(false);
    }
}

}  // namespace Game::Scene::MainScene::UI
