/*
 * Runs a 2D particle effect from emission to drawing. Simulate feeds frame time to Advance, which
 * ages the live particles and then lets EmitOverCycle and FireBursts call Spawn. A system can be
 * Playing without emitting while its last particles live out their time, and it becomes Stopped
 * when they are gone. Particles stay in simulation space; bounds and Draw convert them through
 * SimulationToWorld.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
// Floor for the cycle length: it is a divisor in Spawn, and a looping cycle of zero length would
// keep EmitOverCycle from using up its time.
constexpr float kMinDuration = 0.05f;

uint32_t NextAutoSeed() {
    // Seeds follow creation order, so a seeded run draws the same effects every time without
    // taking numbers from the game's own random sequence.
    static uint32_t counter = 0;
    uint32_t z = ++counter * 0x9E3779B9u;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    return z ^ (z >> 13);
}

// A soft round dot: the image of particles that have none of their own.
std::shared_ptr<Sprite> DefaultDot() {
    // Built once on the first call and shared afterwards; if the surface fails, the null result is
    // kept too and Draw goes on without a sprite.
    static std::shared_ptr<Sprite> dot = [] {
        constexpr int n = 64;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return std::shared_ptr<Sprite>();
        auto* pixels = static_cast<Uint32*>(s->pixels);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float dx = (x + 0.5f) / n * 2.f - 1.f, dy = (y + 0.5f) / n * 2.f - 1.f;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Solid up to two thirds of the radius, then a linear fade to zero at the rim: d =
                // 5/6 gives 0.5.
                const float a = std::clamp((1.f - d) * 3.f, 0.f, 1.f);
                pixels[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 255, 255, 255, static_cast<Uint8>(a * 255.f));
            }
        return Sprite::Create(Texture::FromSurface(s, "particle-dot"), {0.5f, 0.5f}, static_cast<float>(n));
    }();
    return dot;
}

// Counter-clockwise where y points up: {1, 0} by 90 degrees gives {0, 1}.
Vector2 Rotate(Vector2 v, float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}
}  // namespace

ParticleSystem::Burst ParticleSystem::EmissionModule::GetBurst(int index) const {
    if (index < 0 || index >= burstCount()) return {};
    return bursts[static_cast<size_t>(index)];
}

void ParticleSystem::EmissionModule::SetBurst(int index, const Burst& burst) {
    if (index < 0) return;
    if (index >= burstCount()) bursts.resize(static_cast<size_t>(index) + 1);
    bursts[static_cast<size_t>(index)] = burst;
}

ParticleSystem::ParticleSystem() : m_random(NextAutoSeed()) { RenderSystem::Instance().Register(this); }

ParticleSystem::~ParticleSystem() { RenderSystem::Instance().Unregister(this); }

template <typename F>
void ParticleSystem::ForEachSystem(bool withChildren, F f) {
    if (!withChildren || !gameObject()) {
        f(*this);
        return;
    }
    std::vector<ParticleSystem*> systems;
    gameObject()->GetComponentsInChildren(systems, true);
    for (ParticleSystem* s : systems) f(*s);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForEachSystem(withChildren, [behavior](ParticleSystem& s) { s.StopSelf(behavior); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) {
        if (s.m_state == State::Playing) s.m_state = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) {
        s.m_particles.clear();
        if (s.m_state == State::Playing && !s.m_emitting) s.m_state = State::Stopped;
    });
}

// Resuming from a pause keeps the clock and the random state, and a system already emitting is
// left alone. Otherwise a new cycle starts, and particles still alive from the last one stay.
void ParticleSystem::PlaySelf() {
    if (m_state == State::Paused) {
        m_state = State::Playing;
        return;
    }
    if (m_state == State::Playing && m_emitting) return;
    // Reseeding has to precede the start delay's draw below, so that a fixed seed replays the same
    // sequence on each start.
    if (!useAutoRandomSeed) m_random.seed(randomSeed);
    m_state = State::Playing;
    m_emitting = true;
    m_time = 0.f;
    m_rateAccumulator = 0.f;
    m_delayLeft = std::max(0.f, main.startDelay.Evaluate(Random01()));
    m_burstCyclesFired.assign(emission.bursts.size(), 0);
}

void ParticleSystem::StopSelf(StopBehavior behavior) {
    m_emitting = false;
    if (behavior == StopBehavior::StopEmittingAndClear) m_particles.clear();
    // While particles remain the state is kept, so a playing system goes on stepping them and
    // Advance stops it after the last one.
    if (m_particles.empty()) m_state = State::Stopped;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn(0.f);
    // Advance skips a stopped system, so it must become Playing for the new particles to move;
    // `m_emitting` stays false so that no cycle starts with them. In a paused system they wait
    // frozen.
    if (m_state == State::Stopped && !m_particles.empty()) {
        m_state = State::Playing;
        m_emitting = false;
    }
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() { StopSelf(StopBehavior::StopEmittingAndClear); }

// Spawning and emission draw from this one generator, so adding, removing or reordering draws
// changes what a given seed produces.
float ParticleSystem::Random01() { return std::uniform_real_distribution<float>(0.f, 1.f)(m_random); }

Affine2D ParticleSystem::SimulationToWorld() const {
    if (main.simulationSpace == SimulationSpace::World || !gameObject()) return Affine2D{};
    return transform()->localToWorldMatrix();
}

// Adds one particle, already `preAge` seconds old, or nothing once `maxParticles` is reached. The
// shape is worked out in the system's local frame and converted at the end if the simulation runs
// in world space.
void ParticleSystem::Spawn(float preAge) {
    if (static_cast<int>(m_particles.size()) >= main.maxParticles) return;
    Vector2 pos{}, dir{0.f, 1.f};
    if (shape.enabled) {
        switch (shape.type) {
            case ShapeModule::Type::Cone: {
                const float x = (Random01() * 2.f - 1.f) * shape.radius * shape.radiusThickness;
                // Ties direction to position so the cone fans out: x at half the radius leans by
                // half of `angle` to the right. With almost no radius the lean is random instead.
                const float spread = shape.radius > 1e-5f ? x / shape.radius : Random01() * 2.f - 1.f;
                pos = {x, 0.f};
                dir = Rotate({0.f, 1.f}, -spread * shape.angle);
                break;
            }
            case ShapeModule::Type::Circle: {
                const float a = Random01() * shape.arc * Mathf::Deg2Rad;
                // The square root below spreads particles evenly by area instead of crowding the
                // centre. Thickness 0.5 gives inner = 0.25, so r runs from half the radius to the
                // full one; thickness 0 leaves only the rim.
                const float inner = std::pow(1.f - std::clamp(shape.radiusThickness, 0.f, 1.f), 2.f);
                const float r = shape.radius * std::sqrt(inner + (1.f - inner) * Random01());
                dir = {std::cos(a), std::sin(a)};
                pos = dir * r;
                break;
            }
            case ShapeModule::Type::Edge: pos = {(Random01() * 2.f - 1.f) * shape.radius, 0.f}; break;
            case ShapeModule::Type::Point: break;
        }
        pos = Rotate(pos, shape.rotation) + shape.position;
        dir = Rotate(dir, shape.rotation);
    }
    Particle p;
    // Kept above zero because Look divides by it.
    p.lifetime = std::max(1e-3f, main.startLifetime.Evaluate(Random01()) * main.startLifetimeMultiplier);
    p.size = main.startSize.Evaluate(Random01()) * main.startSizeMultiplier;
    p.rotation = main.startRotation.Evaluate(Random01());
    p.angularVelocity = rotationOverLifetime.enabled ? rotationOverLifetime.angularVelocity.Evaluate(Random01()) : 0.f;
    p.color = main.startColor.Evaluate(m_time / std::max(main.duration, kMinDuration), Random01());
    const float speed = main.startSpeed.Evaluate(Random01()) * main.startSpeedMultiplier;
    p.position = pos;
    p.velocity = dir * speed;
    if (main.simulationSpace == SimulationSpace::World && gameObject()) {
        const Affine2D m = transform()->localToWorldMatrix();
        p.position = m.Apply(pos);
        p.velocity = transform()->TransformDirection(dir) * speed;
    }
    m_particles.push_back(p);
    if (preAge > 0.f) {
        Particle& born = m_particles.back();
        Step(born, preAge, gravity * (main.gravityModifier * preAge));
    }
}

void ParticleSystem::Step(Particle& p, float dt, Vector2 gravityStep) const {
    p.age += dt;
    p.velocity += gravityStep;
    // Dividing by 1 + dt * drag slows a particle but never reverses it, however long the step:
    // drag 2 over 0.1 s leaves 1 / 1.2, about 83%.
    if (limitVelocityOverLifetime.enabled && limitVelocityOverLifetime.drag > 0.f)
        p.velocity *= 1.f / (1.f + dt * limitVelocityOverLifetime.drag);
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
}

void ParticleSystem::StepParticles(float dt) {
    Vector2 g = gravity * (main.gravityModifier * dt);
    // Local simulation: the pull is a world direction, seen from the system's frame.
    if (main.simulationSpace == SimulationSpace::Local && gameObject()) g = transform()->worldToLocalMatrix().ApplyVector(g);
    for (Particle& p : m_particles) Step(p, dt, g);
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::FireBursts() {
    m_burstCyclesFired.resize(emission.bursts.size(), 0);
    for (size_t i = 0; i < emission.bursts.size(); ++i) {
        const Burst& b = emission.bursts[i];
        int& fired = m_burstCyclesFired[i];
        // Catches up on all cycles that have come due: time 1, interval 0.5 and m_time 2 fire at
        // 1, 1.5 and 2. The interval floor keeps an endless burst (cycleCount <= 0) from looping
        // here forever.
        while ((b.cycleCount <= 0 || fired < b.cycleCount) &&
               b.time + fired * std::max(b.repeatInterval, 1e-3f) <= m_time + 1e-6f) {
            const float at = b.time + fired * std::max(b.repeatInterval, 1e-3f);
            // Counted before the probability roll, so a failed roll still uses up the cycle.
            ++fired;
            if (b.probability < 1.f && Random01() >= b.probability) continue;
            const int count = static_cast<int>(std::lround(std::max(0.f, b.count.Evaluate(Random01()))));
            for (int k = 0; k < count; ++k) Spawn(m_time - at);
        }
    }
}

void ParticleSystem::EmitOverCycle(float dt) {
    const float duration = std::max(main.duration, kMinDuration);
    float remaining = dt;
    while (remaining > 0.f && m_emitting) {
        // Cuts the frame at the cycle's end: with duration 1, m_time 0.9 and dt 0.3, a step of 0.1
        // closes the cycle and 0.2 goes into the next.
        const float step = std::min(remaining, duration - m_time);
        const float from = m_time;
        m_time += step;
        remaining -= step;
        const float rate = emission.rateOverTime.Evaluate(Random01()) * emission.rateOverTimeMultiplier;
        // The fraction carries over, so low rates still emit: 10 per second at 0.016 s adds 0.16 a
        // frame, and the seventh frame releases one particle and keeps 0.12.
        m_rateAccumulator += std::max(0.f, rate) * step;
        const int due = static_cast<int>(m_rateAccumulator);
        m_rateAccumulator -= static_cast<float>(due);
        // Spread the frame's particles over the frame, as if born at their own moments.
        for (int k = 0; k < due; ++k) Spawn((m_time - from) * (static_cast<float>(k) + 0.5f) / static_cast<float>(due));
        // Runs before the wrap below, while m_time still stands at the cycle's end, so bursts due
        // in its last moments are not lost.
        FireBursts();
        if (m_time >= duration - 1e-6f) {
            if (main.loop) {
                m_time = 0.f;
                m_burstCyclesFired.assign(emission.bursts.size(), 0);
            } else {
                m_emitting = false;
            }
        }
    }
}

void ParticleSystem::Simulate() {
    Advance(main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Advance(float dt) {
    if (m_state != State::Playing || dt <= 0.f) return;
    dt *= std::max(0.f, main.simulationSpeed);
    // Existing particles move first; new ones get their part of the frame in Spawn and would
    // otherwise be stepped twice.
    StepParticles(dt);
    if (m_emitting) {
        float t = dt;
        if (m_delayLeft > 0.f) {
            const float used = std::min(m_delayLeft, t);
            m_delayLeft -= used;
            t -= used;
        }
        if (t > 0.f && emission.enabled) EmitOverCycle(t);
        else if (t > 0.f) m_time = std::min(m_time + t, std::max(main.duration, kMinDuration));
    }
    if (!m_emitting && m_particles.empty()) m_state = State::Stopped;
}

Bounds ParticleSystem::bounds() const {
    Bounds b;
    if (m_particles.empty()) return b;
    const Affine2D m = SimulationToWorld();
    float biggest = 0.f;
    for (const Particle& p : m_particles) {
        b.Encapsulate(m.Apply(p.position));
        biggest = std::max(biggest, std::fabs(p.size));
    }
    // The root of the determinant is the geometric mean of the two scales: 2 by 8 gives 4. Draw
    // sizes its quads the same way.
    const float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    float grow = 1.f;
    if (sizeOverLifetime.enabled)
        for (const Keyframe& k : sizeOverLifetime.size.keys()) grow = std::max(grow, k.value);
    // A square's corner lies about 0.71 of its size from the centre, so 0.75 covers any rotation.
    b.Expand(biggest * scale * grow * 0.75f);
    return b;
}

// Shared by GetParticles and Draw, so both leave out the same particles. False means fully
// transparent or without size, and `look` is then untouched.
bool ParticleSystem::Look(const Particle& p, ParticleLook& look) const {
    const float life = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    Color c = p.color;
    if (colorOverLifetime.enabled) {
        const Color k = colorOverLifetime.color.Evaluate(life);
        c = Color{c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
    }
    float size = p.size;
    if (sizeOverLifetime.enabled && sizeOverLifetime.size.length() > 0) size *= sizeOverLifetime.size.Evaluate(life);
    if (c.a <= 0.f || size <= 0.f) return false;
    look = {p.position, size, p.rotation, c};
    return true;
}

// Replaces the contents of `out`; positions are in simulation space, which need not be world
// space.
void ParticleSystem::GetParticles(std::vector<ParticleLook>& out) const {
    out.clear();
    ParticleLook look;
    for (const Particle& p : m_particles)
        if (Look(p, look)) out.push_back(look);
}

void ParticleSystem::Draw(RenderContext& context) {
    if (m_particles.empty()) return;
    std::shared_ptr<Sprite> image = sprite ? sprite : DefaultDot();
    SDL_Texture* texture = nullptr;
    float u0 = 0.f, v0 = 0.f, u1 = 1.f, v1 = 1.f;
    // A material texture takes precedence and is mapped whole onto each particle. A sprite
    // contributes just its rect: x = 32 and w = 32 in a 128-pixel-wide texture give u from 0.25 to
    // 0.5.
    if (sharedMaterial && sharedMaterial->mainTexture) {
        texture = sharedMaterial->mainTexture->sdlTexture();
    } else if (image) {
        texture = image->texture()->sdlTexture();
        const SDL_Rect& r = image->rect();
        const float tw = static_cast<float>(image->texture()->width()), th = static_cast<float>(image->texture()->height());
        u0 = r.x / tw, v0 = r.y / th, u1 = (r.x + r.w) / tw, v1 = (r.y + r.h) / th;
    }
    const Color tint = sharedMaterial ? sharedMaterial->color : Color::white();
    const Affine2D toWorld = SimulationToWorld();
    const Affine2D toOutput = context.worldToOutput * toWorld;
    const float scale = std::sqrt(std::fabs(toWorld.a * toWorld.d - toWorld.b * toWorld.c));
    m_vertices.clear();
    m_indices.clear();
    ParticleLook look;
    for (const Particle& p : m_particles) {
        if (!Look(p, look)) continue;
        Color c = look.color;
        c = Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        const float size = look.size * scale;
        // Camera-facing quads: the particle's rotation turns it on the screen.
        const Vector2 centre = toOutput.Apply(p.position);
        const float half = size * context.pixelsPerUnit * 0.5f;
        // Output y points down, so the angle is negated to keep positive rotation
        // counter-clockwise on the screen.
        const Vector2 ax = Rotate({half, 0.f}, -p.rotation);
        const Vector2 ay = Rotate({0.f, half}, -p.rotation);
        const int base = static_cast<int>(m_vertices.size());
        // Unrotated, the corners run bottom-left, bottom-right, top-right, top-left; +ay points
        // down the screen and therefore takes v1.
        m_vertices.push_back({centre.x - ax.x + ay.x, centre.y - ax.y + ay.y, c, u0, v1});
        m_vertices.push_back({centre.x + ax.x + ay.x, centre.y + ax.y + ay.y, c, u1, v1});
        m_vertices.push_back({centre.x + ax.x - ay.x, centre.y + ax.y - ay.y, c, u1, v0});
        m_vertices.push_back({centre.x - ax.x - ay.x, centre.y - ax.y - ay.y, c, u0, v0});
        for (int k : {0, 1, 2, 0, 2, 3}) m_indices.push_back(base + k);
    }
    const GeometryBatch::Blend blend = sharedMaterial ? sharedMaterial->blend : GeometryBatch::Blend::Alpha;
    context.batch->AddTriangles(texture, blend, m_vertices.data(), static_cast<int>(m_vertices.size()), m_indices.data(),
                                static_cast<int>(m_indices.size()));
}

}  // namespace engine
