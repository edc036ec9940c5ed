#pragma once
#include <box2d/b2_math.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

class b2Body;
class b2Fixture;
class b2World;

namespace engine {

class ContactRecorder;

// Continuous triggers. Box2D finds sensor overlaps only at the poses where its steps end and its
// time of impact skips sensors, so a body faster than its own size per step would fly through a
// trigger unseen. Instead of shrinking steps to the smallest body, every Box2D step is followed by
// a sweep: each moving body's shapes travel the path the step took them along (its start, every
// pose where it met something solid at a time of impact, its end) and each sensor whose
// broadphase box meets that path (each one Box2D holds a contact with) is tested with Box2D's own distance query (GJK)
// by conservative advancement, which finds the first touch on a straight stretch exactly for convex shapes. The
// crossings of the step are reported in the order of the path, enter before exit, on the drawn
// outlines (the polygon skin and the circle inset taken out). Overlaps live here, one per pair of
// fixture children; the recorder turns them into one enter and one exit per pair of colliders.
// The other body of a pair is held where the step left it: within one step it moves little next to
// the body that is fast enough to need the sweep.
class TriggerSweep {
public:
    explicit TriggerSweep(ContactRecorder& recorder) : m_recorder(recorder) {}

    // Around each Box2D step: the bodies that may move are remembered where they start.
    void Begin(const std::vector<b2Body*>& movers);
    void End();
    // A pose a moving body passed during the step (a solid contact solved at a time of impact).
    void OnPose(const b2Body* body);
    // The fixture or the body's fixtures stop overlapping anything (destroyed, disabled): their
    // exits are reported.
    void Forget(const b2Fixture* fixture);
    void Forget(const b2Body* body);
    void Clear();

    // Overlapping fixture child pairs (tests and diagnostics).
    size_t overlapCount() const { return m_inside.size(); }

private:
    struct Mover {
        b2Body* body = nullptr;
        std::vector<b2Vec2> path;  // body origin positions, in order
        float travel = 0.f;
    };
    struct Key {
        const b2Fixture* a;
        int32_t childA;
        const b2Fixture* b;
        int32_t childB;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Crossing {
        float at;  // along the path: segment index plus fraction
        bool enter;
        Key key;
        b2Vec2 moverPosition;
    };

    Mover* Find(const b2Body* body);
    void Sweep(const Mover& mover);
    void Cross(const Mover& mover, b2Fixture* own, int32_t ownChild, b2Fixture* other, int32_t otherChild,
               std::vector<Crossing>& out);
    bool Handles(const Mover& mover, const b2Body* other) const;
    bool Pairs(b2Fixture* own, b2Fixture* other) const;
    void Report(const Crossing& c, const b2Body* moverBody);
    static Key MakeKey(const b2Fixture* a, int32_t ca, const b2Fixture* b, int32_t cb);

    ContactRecorder& m_recorder;
    std::vector<Mover> m_movers;  // the first m_moverCount are this step's; the rest keep their capacity
    size_t m_moverCount = 0;
    std::unordered_set<Key, KeyHash> m_inside;
    // Scratch of one sweep: overlaps that were tested, the crossings.
    std::vector<Key> m_tested;
    std::vector<Crossing> m_crossings;
};

}  // namespace engine
