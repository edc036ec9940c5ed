#include "Game/PlanetManager.h"

#include <cmath>

#include "Game/Entities/WorldElement.h"
#include "Helpers/MathHelper.h"
#include "World/PlanetMesh.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using engine::Random;
using engine::Transform;
using engine::Vector3;

namespace {
template <class Entry>
std::vector<int> WeightsOf(const std::vector<Entry>& entries) {
    // Order is kept, so an index into the weights is also an index into the entries.
    std::vector<int> w;
    w.reserve(entries.size());
    for (const Entry& e : entries) w.push_back(e.weight);
    return w;
}

// The first index whose running sum passes the draw, or -1 when no weight is positive.
template <class Entry>
int PickWeighted(const std::vector<Entry>& entries) {
    const std::vector<int> weights = WeightsOf(entries);
    // Summed in 64 bits, so large weights can't overflow the total.
    long long total = 0;
    for (int w : weights) total += w;
    if (total <= 0) return -1;
    return Game::Helpers::MathHelper::GetRandomWeighted(weights);
}
}  // namespace

PlanetManager::ObstacleType PlanetManager::LevelConfig::GetRandomType() const {
    const int i = PickWeighted(obstacles);
    // An empty list or one without weight ends as None, not as an index of -1.
    return i < 0 ? ObstacleType::None : obstacles[static_cast<size_t>(i)].type;
}

PlanetManager::AirObstacleType PlanetManager::AirLevelConfig::GetRandomType() const {
    const int i = PickWeighted(obstacles);
    return i < 0 ? AirObstacleType::None : obstacles[static_cast<size_t>(i)].type;
}

// Without a planet the radius is 0, so the perimeter is 0 too and every walk ends before its first
// step.
float PlanetManager::endRadius() const { return m_planet ? m_planet->endRadius : 0.f; }

// Only stores the parents. The collider lists keep their old content until GatherColliders runs
// again.
void PlanetManager::SetColliders(engine::Collider2D* planetCollider, engine::GameObject* playgroundColliderParent,
                                 engine::GameObject* hillColliderParent) {
    m_planetCollider = planetCollider;
    m_playgroundColliderParent = playgroundColliderParent;
    m_hillColliderParent = hillColliderParent;
}

void PlanetManager::Start() { GatherColliders(); }

void PlanetManager::GatherColliders() {
    // Cleared first, so a repeated call leaves no colliders from earlier parents.
    m_hillColliders.clear();
    m_playgroundColliders.clear();
    if (m_hillColliderParent) m_hillColliderParent->GetComponentsInChildren(m_hillColliders, true);
    if (m_playgroundColliderParent) m_playgroundColliderParent->GetComponentsInChildren(m_playgroundColliders, true);
}

void PlanetManager::Update() {
    const float dt = engine::Time::deltaTime();
    if (m_cloudsParent) m_cloudsParent->Rotate(m_cloudsRotationSpeed * dt);
    // The birds ride one kinematic body: turned by its angular velocity in the physics step rather
    // than moved by hand, which would teleport the body and every bird's shape with it each frame.
    if (m_birdsParent) {
        if (auto* body = m_birdsParent->gameObject()->GetComponent<engine::Rigidbody2D>(); body && body->nativeBody())
            body->SetAngularVelocity(m_birdsRotationSpeed);
        else
            m_birdsParent->Rotate(m_birdsRotationSpeed * dt);
    }
    if (m_seaSparklesMaterial) m_seaSparklesMaterial->mainTextureOffset += engine::Vector2(0.f, 1.f) * dt * 0.1f;
}

// The sky is a screen backdrop: it follows the camera's place, turn and zoom.
void PlanetManager::LateUpdate() {
    const engine::Camera* camera = engine::Camera::main();
    if (!m_sky || !m_sky->sprite || !camera) return;
    const engine::Vector2 size = m_sky->sprite->size();
    if (size.x <= 0.f || size.y <= 0.f) return;
    // The orthographic size is half the view's height. With size 5, aspect 0.5 and a sprite of 2
    // by 4 units, the view is 5 by 10 and the scale comes to 2.5 both ways.
    const float height = 2.f * camera->orthographicSize;
    engine::Transform* sky = m_sky->transform();
    const engine::Vector3 at = camera->transform()->position();
    // The sky keeps its own z, so following the camera doesn't change its depth.
    sky->SetPosition({at.x, at.y, sky->position().z});
    sky->SetRotation(camera->transform()->rotation());
    sky->SetLocalScale({height * camera->aspect() / size.x, height / size.y, 1.f});
}

// Sets the angle outright instead of adding to it, so repeated calls don't drift: speed 0.5 at
// angle 30 gives 15 degrees.
void PlanetManager::UpdateParalax(float angle) {
    for (const Paralax& layer : m_paralax)
        if (layer.transform) layer.transform->SetEulerAngles({0.f, 0.f, layer.speed * angle});
}

engine::Routine PlanetManager::EnableColliders(std::shared_ptr<engine::PhysicsMaterial2D> bounceMaterial,
                                               std::shared_ptr<engine::PhysicsMaterial2D> playgroundMaterial) {
    if (m_planetCollider) m_planetCollider->SetSharedMaterial(bounceMaterial);
    // Groups of 30 or more colliders take 30 to 59 frames, so the tap frame stays cheap.
    const auto spread = [](const std::vector<engine::Collider2D*>& group) {
        return static_cast<int>(group.size()) / 30;
    };
    const int nGreens = spread(m_playgroundColliders);
    for (size_t k = 0; k < m_playgroundColliders.size(); ++k) {
        m_playgroundColliders[k]->SetSharedMaterial(playgroundMaterial);
        if (nGreens > 0 && static_cast<int>(k + 1) % nGreens == nGreens - 1) co_await engine::NextFrame{};
    }
    const int nHills = spread(m_hillColliders);
    for (size_t k = 0; k < m_hillColliders.size(); ++k) {
        m_hillColliders[k]->SetSharedMaterial(bounceMaterial);
        if (nHills > 0 && static_cast<int>(k + 1) % nHills == nHills - 1) co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
}

template <class Spacing, class Place, class Skip>
void PlanetManager::Walk(float start, float limit, Spacing spacing, const std::vector<Template>& pick,
                         Transform* parent, Place place, Skip skip) {
    // An empty kind has nothing to lay; the planet files always author every kind.
    if (pick.empty()) return;
    const float perimeter = endRadius() * 2.f * 3.1415927f;
    for (float s = start; s < limit;) {
        const float step = spacing();
        if (!(step > 0.f)) return;  // a spacing of zero would never reach the limit
        s += step;
        const Template& t = pick[static_cast<size_t>(Random::Range(0, static_cast<int>(pick.size())))];
        if (skip(s)) continue;
        engine::GameObject* instance = t.Instantiate(parent);
        if (!instance) continue;
        instance->transform()->SetLocalPosition(Vector3::zero());
        instance->transform()->SetLocalRotation(-360.f * s / perimeter);
        place(instance->transform());
    }
}

namespace {
Transform* FirstChild(Transform* t) { return t->childCount() > 0 ? t->GetChild(0) : nullptr; }

// Stars and ground texts: each next instance may turn its first child a little further.
auto SpreadFirstChild() {
    // The counter lives in the returned function, so stars and texts each start at 185. The bound
    // grows by 5 with every instance, even one that has no child to turn.
    return [k = 185](Transform* t) mutable {
        if (Transform* c = FirstChild(t)) c->SetLocalRotation(static_cast<float>(Random::Range(0, k)));
        k += 5;
    };
}
}  // namespace

void PlanetManager::PlaceDecorations() {
    const float r = endRadius();
    const float p = r * 2.f * 3.1415927f;
    auto range = [](float a, float b) { return [a, b] { return Random::Range(a, b); }; };
    if (p > 0.f) {
        Walk(0.f, p, range(20.f, 25.f), stars, starsParent, SpreadFirstChild());
        Walk(0.f, p, range(10.f, 15.f), textGround, textGroundParent, SpreadFirstChild());
        HideOverlappingGroundTexts();
    }
    Walk(0.f, p, range(4.5f, 6.f), brics, bricsParent, [](Transform* t) {
        t->SetLocalPosition({0.f, static_cast<float>(Random::Range(-200, 400) / 100), 0.f});
    });
    Walk(0.f, p, range(35.f, 55.f), sewers, sewersParent, [](Transform* t) {
        t->SetLocalPosition({0.f, static_cast<float>(Random::Range(-100, 260) / 100), 0.f});
    });
    if (m_CloudTemplate1) {
        Walk(0.f, p, range(5.f, 20.f), {m_CloudTemplate1}, m_cloudsParent, [this, r](Transform* t) {
            if (Transform* c = FirstChild(t)) {
                c->SetLocalPosition({0.f, r + m_cloudDist1 + Random::Range(-1.f, 1.f), -0.1f});
                c->SetLocalScale(Vector3::one() * Random::Range(1.f, 2.f));
            }
        });
    }
    if (m_CloudTemplate2) {
        Walk(0.f, p, range(30.f, 55.f), {m_CloudTemplate2}, m_cloudsParent, [this, r](Transform* t) {
            if (Transform* c = FirstChild(t)) {
                c->SetLocalPosition({0.f, Random::Range(-5.f, 40.f) + r + m_cloudDist2 * 1.1f, -0.1f});
                c->SetLocalScale(Vector3::one() * Random::Range(1.f, 2.f));
            }
        });
    }
    Walk(0.f, p, range(40.f, 50.f), m_birdsTemplates, m_birdsParent, [this, r](Transform* t) {
        if (Transform* c = FirstChild(t)) {
            c->SetLocalPosition({0.f, r + m_birdsHeight + Random::Range(-5.f, 5.f), 0.f});
            c->SetLocalScale(c->localScale() * Random::Range(0.9f, 1.1f));
        }
    });
    Walk(60.f, p - 18.f, range(10.f, 15.f), towers, towerParent, [](Transform*) {});
    // The tufts line the ground's edge; where a pond lies the edge is water, so none grows there.
    Walk(
        0.f, p, [this] { return m_borderDist; }, border, borderParent, [](Transform*) {},
        [this, p](float s) { return OverWater(s, p); });
}

// The ground texts land at random angles, so two signs can fall on one another. A sign that would
// overlap one kept before it is hidden: the random draws are the same, so nothing else of the
// planet changes, and no two signs read as one jumbled board.
void PlanetManager::HideOverlappingGroundTexts() {
    if (!textGroundParent) return;
    struct Kept {
        float angle;
        float halfWidth;  // degrees
    };
    std::vector<Kept> kept;
    for (Transform* sign : textGroundParent->children()) {
        Transform* spread = FirstChild(sign);
        const auto* renderer = sign->gameObject()->GetComponentInChildren<engine::SpriteRenderer>();
        if (!spread || !renderer || !renderer->sprite) continue;
        const float radius = std::abs(renderer->transform()->localPosition().y);
        if (!(radius > 0.f)) continue;
        const float width = renderer->sprite->size().x * std::abs(renderer->transform()->localScale().x);
        const float halfWidth = width * 0.5f / radius * 57.29578f;
        const float angle = sign->localRotation() + spread->localRotation();
        bool overlaps = false;
        for (const Kept& k : kept) {
            float d = std::fmod(std::abs(angle - k.angle), 360.f);
            if (d > 180.f) d = 360.f - d;
            if (d < halfWidth + k.halfWidth) {
                overlaps = true;
                break;
            }
        }
        if (overlaps)
            sign->gameObject()->SetActive(false);
        else
            kept.push_back({angle, halfWidth});
    }
}

bool PlanetManager::OverWater(float s, float perimeter) const {
    if (m_waterArcs.empty() || !(perimeter > 0.f)) return false;
    // A walk instance at arc length s stands 360 * s / P degrees clockwise of the tee.
    float a = std::fmod(360.f * s / perimeter, 360.f);
    if (a < 0.f) a += 360.f;
    a -= 90.f;
    for (const Arc& w : m_waterArcs) {
        if ((a >= w.start && a <= w.end) || (a + 360.f >= w.start && a + 360.f <= w.end) ||
            (a - 360.f >= w.start && a - 360.f <= w.end))
            return true;
    }
    return false;
}

// Empties every parent that PlaceDecorations fills, so a new kind of decoration needs its parent
// in this list too. Anything else placed under these parents goes as well.
void PlanetManager::ClearDecorations() {
    for (Transform* parent : {starsParent, textGroundParent, bricsParent, sewersParent, m_cloudsParent, m_birdsParent,
                              towerParent, borderParent}) {
        if (!parent) continue;
        // Outside a frame destruction is immediate, so walk a copy of the child list.
        const std::vector<Transform*> children = parent->children();
        for (Transform* child : children) engine::Object::Destroy(child->gameObject());
    }
}
