/*
 * Hides elements the ball destroys and brings them back together, and converts mesh angles to the
 * round's convention. Deactivate adds the element to a list shared by all instances, ReactivateALL
 * empties that list, and OnDestroy removes an element that goes away in between, so no dangling
 * pointer stays behind.
 */
#include "Game/Entities/WorldElement.h"

#include <algorithm>

#include "World/PlaygroundMesh.h"
#include "World/WaterMesh.h"
#include "engine/core/GameObject.h"

void WorldElement::OnDestroy() { std::erase(deactivatedElements, this); }

void WorldElement::Deactivate(engine::Vector2 ballSpeed) {
    m_isDestroyed = true;
    if (m_destructionFxTemplate) {
        if (engine::GameObject* fx = m_destructionFxTemplate.Instantiate(nullptr)) {
            engine::Transform* t = fx->transform();
            const engine::Vector3 p = transform()->position();
            t->SetPosition({p.x, p.y, p.z + 0.5f});
            t->SetRotation(transform()->rotation());
            // The debris flies the way the ball went.
            if (engine::Vector2::Dot(ballSpeed, transform()->right()) < 0.f) t->SetLocalScale({-1.f, 1.f, 1.f});
        }
    }
    gameObject()->SetActive(false);
    deactivatedElements.push_back(this);
}

void WorldElement::Reactivate() {
    gameObject()->SetActive(true);
    m_isDestroyed = false;
}

// Takes the entries into a local list first, so the shared one is already empty while elements are
// being switched on.
void WorldElement::ReactivateALL() {
    // Destroyed elements leave the list themselves (OnDestroy), so every entry still exists.
    const std::vector<WorldElement*> elements = std::move(deactivatedElements);
    deactivatedElements.clear();
    for (WorldElement* e : elements) e->Reactivate();
}

// Mesh angles run the opposite way and are offset by 90 degrees: a mesh startAngle of -120 gives
// -90 + 120 = 30. Without the matching mesh component the result is 0.
float WorldElement::GetStartAngle() const {
    switch (m_worldElementType) {
        case WorldElementType::Fair:
        case WorldElementType::Playground:
            if (auto* g = GetComponent<PlaygroundMesh>()) return -90.f - g->startAngle;
            return 0.f;
        case WorldElementType::Water:
            if (auto* w = GetComponent<WaterMesh>()) return -90.f - w->startAngle;
            return 0.f;
        default:
            return 0.f;
    }
}

// The mesh's span is subtracted, so the end lies below the start: startAngle -120 with angle 60
// gives -30.
float WorldElement::GetEndAngle() const {
    switch (m_worldElementType) {
        case WorldElementType::Fair:
        case WorldElementType::Playground:
            if (auto* g = GetComponent<PlaygroundMesh>()) return -90.f - g->startAngle - g->angle;
            return 0.f;
        case WorldElementType::Water:
            if (auto* w = GetComponent<WaterMesh>()) return -90.f - w->startAngle - w->angle;
            return 0.f;
        default:
            return 0.f;
    }
}

float WorldElement::GetHeightAtAngle(float angle) const {
    if (m_worldElementType != WorldElementType::Fair && m_worldElementType != WorldElementType::Playground) return 0.f;
    auto* g = GetComponent<PlaygroundMesh>();
    // The conversion is its own inverse: 30 turns back into the mesh angle -120.
    return g ? g->GetHeight(-90.f - angle) : 0.f;
}
