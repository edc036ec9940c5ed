#pragma once
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class Collider2D;

// A begin or end of touching between two colliders, recorded during a step.
struct ContactEvent {
    enum class Kind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
    Kind kind = Kind::CollisionEnter;
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    uint64_t idA = 0;
    uint64_t idB = 0;
    Vector2 normal;            // from a toward b
    Vector2 relativeVelocity;  // a's body minus b's, when the contact began
    std::array<Vector2, 2> points{};
    std::array<float, 2> separations{};
    std::array<float, 2> normalImpulses{};
    std::array<float, 2> tangentImpulses{};
    int pointCount = 0;
    // Triggers: where the bodies of a and b were when the edge was crossed, on the step's path.
    Vector2 positionA;
    Vector2 positionB;
};

// Box2D listener and filter: records enters and exits per collider pair (a collider made of
// several fixtures enters once) for dispatch after the step, and applies the layer matrix. Solid
// contacts come from Box2D; trigger overlaps from the TriggerSweep, which also hears from here
// the poses where Box2D solved a contact at a time of impact.
class ContactRecorder : public b2ContactListener, public b2ContactFilter {
public:
    explicit ContactRecorder(const uint32_t* layerMasks) : m_masks(layerMasks) {}

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

    // Overlaps of trigger fixtures, as the sweep finds them; positions are the bodies' at the crossing.
    void TriggerBegin(const b2Fixture* a, const b2Fixture* b, Vector2 positionA, Vector2 positionB);
    void TriggerEnd(const b2Fixture* a, const b2Fixture* b, Vector2 positionA, Vector2 positionB);
    void SetSweep(class TriggerSweep* sweep) { m_sweep = sweep; }

    std::vector<ContactEvent> TakeEvents();
    bool hasEvents() const { return !m_events.empty(); }
    void EndStep() { m_fresh.clear(); }
    void Clear();

    static Collider2D* ColliderOf(const b2Fixture* fixture) {
        return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
    }

private:
    struct PairHash {
        size_t operator()(const std::pair<const void*, const void*>& p) const {
            return std::hash<const void*>()(p.first) * 31u ^ std::hash<const void*>()(p.second);
        }
    };
    using Pair = std::pair<const void*, const void*>;
    static Pair KeyOf(const Collider2D* a, const Collider2D* b);
    ContactEvent MakeEvent(b2Contact* contact, bool begin) const;
    void Trigger(const b2Fixture* a, const b2Fixture* b, Vector2 positionA, Vector2 positionB, bool begin);

    const uint32_t* m_masks;
    class TriggerSweep* m_sweep = nullptr;
    std::vector<ContactEvent> m_events;
    // Enters of this Box2D step, for their impulses; a contact's address is only trusted within
    // the step that began it, since Box2D reuses the memory of contacts that ended.
    std::vector<std::pair<b2Contact*, size_t>> m_fresh;
    std::unordered_map<Pair, int, PairHash> m_touching;  // touching fixture pairs per collider pair
};

}  // namespace engine
