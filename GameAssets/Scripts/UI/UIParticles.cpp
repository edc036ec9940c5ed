/*
 * Draws a ParticleSystem as textured quads inside a canvas. Create translates a Look into the
 * system's modules and puts this graphic on the same object. The system stays disabled, so Update
 * advances it by hand, and Draw copies out its particles and emits one quad for each visible one.
 * The particle, vertex and index buffers are members that are refilled on each draw.
 */
#include "UI/UIParticles.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Assets.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Game::UI {

using engine::ParticleSystem;
using engine::Vector2;

namespace {
// Counter-clockwise where y points up: (1, 0) turned by 90 degrees becomes (0, 1).
Vector2 Turn(Vector2 v, float degrees) {
    const float r = degrees * engine::Mathf::Deg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}
}  // namespace

UIParticles* UIParticles::Create(const std::string& name, engine::RectTransform* parent, const Look& look) {
    engine::RectTransform* rect = engine::RectTransform::Create(name, parent);
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta({0.f, 0.f});
    auto* ps = rect->gameObject()->AddComponent<ParticleSystem>();
    ps->SetEnabled(false);  // the cameras leave it alone; the graphic steps and draws it
    ps->main.playOnAwake = false;
    ps->main.loop = look.loop;
    ps->main.duration = look.duration;
    // The Look gives upper limits and particles vary below them: a lifetime of 1 yields 0.6 to 1.
    // Speed and size follow the same pattern.
    ps->main.startLifetime = engine::MinMaxCurve(look.lifetime * 0.6f, look.lifetime);
    ps->main.startSpeed = engine::MinMaxCurve(look.speed * 0.45f, look.speed);
    ps->main.startSize = engine::MinMaxCurve(look.size * 0.6f, look.size);
    ps->main.startRotation = engine::MinMaxCurve(0.f, 360.f);
    // An end colour with zero alpha means there is no second colour, so only look.color is used.
    ps->main.startColor = look.endColor.a > 0.f ? engine::MinMaxGradient(look.color, look.endColor)
                                                : engine::MinMaxGradient(look.color);
    // The modifier is a multiple of 9.81, so a look.gravity of 981 becomes 100.
    ps->main.gravityModifier = look.gravity / 9.81f;
    ps->main.simulationSpace = look.world ? ParticleSystem::SimulationSpace::World : ParticleSystem::SimulationSpace::Local;
    ps->main.useUnscaledTime = false;
    ps->main.maxParticles = 1000;
    ps->emission.rateOverTime = engine::MinMaxCurve(look.rate);
    // The burst at time 0 is added to the steady rate, so a Look can use either or both.
    if (look.count > 0.f) ps->emission.bursts.push_back({0.f, engine::MinMaxCurve(look.count)});
    ps->shape.type = look.cone ? ParticleSystem::ShapeModule::Type::Cone : ParticleSystem::ShapeModule::Type::Circle;
    ps->shape.radius = look.radius;
    // look.spread has two meanings: the opening angle of a cone, or the arc of a circle. A cone
    // therefore takes the full 360 arc below.
    ps->shape.angle = look.spread;
    ps->shape.arc = look.cone ? 360.f : look.spread;
    ps->shape.rotation = look.direction;
    ps->limitVelocityOverLifetime.enabled = true;
    ps->limitVelocityOverLifetime.drag = 1.2f;
    if (look.spin != 0.f) {
        ps->rotationOverLifetime.enabled = true;
        // The symmetric range lets particles spin either way, at up to look.spin.
        ps->rotationOverLifetime.angularVelocity = engine::MinMaxCurve(-look.spin, look.spin);
    }
    ps->sprite = engine::Assets::GetSprite(look.sprite);
    auto* graphic = rect->gameObject()->AddComponent<UIParticles>();
    graphic->m_system = ps;
    graphic->raycastTarget = false;
    return graphic;
}

void UIParticles::Awake() {
    // Create adds the system before this graphic, so the lookup succeeds even if Awake runs before
    // m_system is assigned.
    if (!m_system) m_system = gameObject()->GetComponent<ParticleSystem>();
    if (m_system) m_system->SetEnabled(false);
}

void UIParticles::Play() {
    if (m_system) m_system->Play();
}

void UIParticles::Stop() {
    if (m_system) m_system->Stop();
}

void UIParticles::Update() {
    engine::Graphic::Update();
    // The only place the system is stepped; enabling it as well would risk advancing it twice a
    // frame.
    if (m_system)
        m_system->Advance(m_system->main.useUnscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime());
}

void UIParticles::Draw(const engine::UIDrawContext& ctx) {
    if (!m_system || m_system->particleCount() == 0 || !m_system->sprite) return;
    m_system->GetParticles(m_looks);
    if (m_looks.empty()) return;
    // World systems keep canvas pixels; local ones follow the object with its scale.
    const bool world = m_system->main.simulationSpace == ParticleSystem::SimulationSpace::World;
    const engine::Affine2D toScreen = world ? engine::Canvas::CanvasToOutput() : ctx.localToScreen;
    // The root of the determinant is the transform's average scale, unaffected by rotation or
    // mirroring: 2 by 2 gives 2, and so does 1 by 4.
    const float scale = world ? ctx.screenScale : std::sqrt(std::fabs(toScreen.a * toScreen.d - toScreen.b * toScreen.c));
    const engine::Sprite& sprite = *m_system->sprite;
    const float tw = static_cast<float>(sprite.texture()->width()), th = static_cast<float>(sprite.texture()->height());
    const SDL_Rect& r = sprite.rect();
    // Texture coordinates of the sprite's own rectangle, which may be part of a larger texture: x
    // 64 and width 32 in a texture 256 wide give 0.25 to 0.375.
    const float u0 = r.x / tw, v0 = r.y / th, u1 = (r.x + r.w) / tw, v1 = (r.y + r.h) / th;
    const engine::Color tint = DrawColor(ctx.alpha);
    m_vertices.clear();
    m_indices.clear();
    for (const auto& p : m_looks) {
        const engine::Color c{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a};
        // Fully transparent particles add no vertices, so quads must be numbered by the vertices
        // stored, not by particle.
        if (c.a <= 0.f) continue;
        const Vector2 centre = toScreen.Apply(p.position);
        const float half = p.size * scale * 0.5f;
        // Screen space is y down: the quad's rotation turns the other way.
        const Vector2 ax = Turn({half, 0.f}, -p.rotation), ay = Turn({0.f, half}, -p.rotation);
        // Taken before the four corners are added: the second quad starts at 4 and uses indices 4,
        // 5, 6 and 4, 6, 7.
        const int base = static_cast<int>(m_vertices.size());
        // With y down, subtracting ay gives the upper edge, which takes v0, the top of the
        // sprite's rectangle.
        m_vertices.push_back({centre - ax - ay, {u0, v0}, c});
        m_vertices.push_back({centre + ax - ay, {u1, v0}, c});
        m_vertices.push_back({centre + ax + ay, {u1, v1}, c});
        m_vertices.push_back({centre - ax + ay, {u0, v1}, c});
        for (int k : {0, 1, 2, 0, 2, 3}) m_indices.push_back(base + k);
    }
    Emit(ctx, sprite.texture(), m_vertices, m_indices);
}

}  // namespace Game::UI
