#include "engine/physics/TriggerSweep.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <functional>

#include "engine/physics/ContactRecorder.h"
#include "engine/physics/PhysicsUnits.h"

namespace engine {

namespace {
// Closer than this (metres) counts as touching: a tenth of Box2D's slop, far below what is drawn.
constexpr float kTouch = 0.1f * b2_linearSlop;
// Conservative advancement converges in a handful of steps; a graze that does not has missed.
constexpr int kMaxAdvance = 32;

// A fixture child for the distance query, with the radius of its drawn outline: polygons, edges
// and chains without their skin, circles without their inset.
b2DistanceProxy Drawn(const b2Fixture* f, int32 child) {
    b2DistanceProxy p;
    const b2Shape* shape = f->GetShape();
    p.Set(shape, child);
    p.m_radius = PhysicsUnits::DrawnRadius(shape);
    return p;
}

struct Probe {
    b2DistanceProxy other, own;
    b2Transform otherXf;
    b2Rot ownRot;
    b2SimplexCache cache{};

    // How far apart the outlines are with the own shape's body at `at` (negative inside), and the
    // direction from the other shape toward the own one.
    float Gap(const b2Vec2& at, b2Vec2* normal) {
        b2DistanceInput in;
        in.proxyA = other;
        in.proxyB = own;
        in.transformA = otherXf;
        in.transformB = b2Transform(at, ownRot);
        in.useRadii = false;
        b2DistanceOutput out;
        b2Distance(&out, &cache, &in);
        if (normal) {
            *normal = out.pointB - out.pointA;
            if (out.distance > 0.f) *normal *= 1.f / out.distance;
        }
        return out.distance - other.m_radius - own.m_radius;
    }
    bool Touches(const b2Vec2& at) { return Gap(at, nullptr) < kTouch; }

    // The first fraction of the straight move from `from` by `move` at which the outlines touch,
    // or -1. The distance along a straight move between convex shapes is convex, so each Newton
    // step on it lands at or before the touch and never passes through the other shape.
    float FirstTouch(const b2Vec2& from, const b2Vec2& move) {
        float t = 0.f;
        for (int i = 0; i < kMaxAdvance; ++i) {
            b2Vec2 n;
            const float gap = Gap(from + t * move, &n);
            if (gap < kTouch) return t;
            const float closing = -b2Dot(move, n);
            if (closing <= 0.f) return -1.f;
            // The touch counts a hair before contact: the end of the move may still reach it.
            const float next = t + gap / closing;
            if (next > 1.f && t >= 1.f) return -1.f;
            t = std::min(next, 1.f);
        }
        return -1.f;
    }
};

Vector2 WorldPosition(const b2Body* body, const b2Body* mover, const b2Vec2& moverPosition) {
    return PhysicsUnits::FromBox2D(body == mover ? moverPosition : body->GetPosition());
}
}  // namespace

size_t TriggerSweep::KeyHash::operator()(const Key& k) const {
    const size_t h = std::hash<const void*>()(k.a) * 31u ^ std::hash<const void*>()(k.b);
    return h ^ (static_cast<size_t>(k.childA) << 20) ^ static_cast<size_t>(k.childB);
}

TriggerSweep::Key TriggerSweep::MakeKey(const b2Fixture* a, int32_t ca, const b2Fixture* b, int32_t cb) {
    return a < b ? Key{a, ca, b, cb} : Key{b, cb, a, ca};
}

void TriggerSweep::Begin(const std::vector<b2Body*>& movers) {
    if (m_movers.size() < movers.size()) m_movers.resize(movers.size());
    m_moverCount = movers.size();
    for (size_t i = 0; i < movers.size(); ++i) {
        Mover& m = m_movers[i];
        m.body = movers[i];
        m.path.clear();
        m.path.push_back(m.body->GetPosition());
        m.travel = 0.f;
    }
}

// Few bodies move at once (the ball, the birds, a smashed obstacle's pieces): a walk is cheapest.
TriggerSweep::Mover* TriggerSweep::Find(const b2Body* body) {
    for (size_t i = 0; i < m_moverCount; ++i)
        if (m_movers[i].body == body) return &m_movers[i];
    return nullptr;
}

void TriggerSweep::OnPose(const b2Body* body) {
    Mover* m = Find(body);
    if (!m) return;
    const b2Vec2 p = body->GetPosition();
    if (!(p == m->path.back())) m->path.push_back(p);
}

void TriggerSweep::End() {
    for (size_t i = 0; i < m_moverCount; ++i) {
        Mover& m = m_movers[i];
        m.path.push_back(m.body->GetPosition());
        for (size_t k = 1; k < m.path.size(); ++k) m.travel += (m.path[k] - m.path[k - 1]).Length();
    }
    for (size_t i = 0; i < m_moverCount; ++i) Sweep(m_movers[i]);
    m_moverCount = 0;
}

// Box2D's own rules for which fixtures meet: another body, at least one of the two dynamic, the
// layer matrix; and for the sweep, at least one of them a trigger.
bool TriggerSweep::Pairs(b2Fixture* own, b2Fixture* other) const {
    const b2Body* a = own->GetBody();
    const b2Body* b = other->GetBody();
    if (a == b || !b->IsEnabled()) return false;
    if (!own->IsSensor() && !other->IsSensor()) return false;
    if (a->GetType() != b2_dynamicBody && b->GetType() != b2_dynamicBody) return false;
    return m_recorder.ShouldCollide(own, other);
}

// Two moving bodies: the one that travelled farther sweeps the pair.
bool TriggerSweep::Handles(const Mover& mover, const b2Body* other) const {
    const Mover* o = const_cast<TriggerSweep*>(this)->Find(other);
    if (!o) return true;
    if (o->travel != mover.travel) return mover.travel > o->travel;
    return mover.body < other;
}

void TriggerSweep::Sweep(const Mover& mover) {
    const b2Rot rot = mover.body->GetTransform().q;
    m_crossings.clear();
    m_tested.clear();
    // The candidates are the body's Box2D contacts with triggers: Box2D keeps a contact for every
    // pair of fixtures whose broadphase boxes overlap, and it has grown the moving body's box over
    // the whole step (and found the new pairs) before the step returns. Its own filtering (layers,
    // at least one dynamic body) has already been applied to them.
    for (b2ContactEdge* edge = mover.body->GetContactList(); edge; edge = edge->next) {
        b2Contact* c = edge->contact;
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) continue;
        const bool ownIsA = fa->GetBody() == mover.body;
        b2Fixture* own = ownIsA ? fa : fb;
        b2Fixture* other = ownIsA ? fb : fa;
        const int32 ownChild = ownIsA ? c->GetChildIndexA() : c->GetChildIndexB();
        const int32 otherChild = ownIsA ? c->GetChildIndexB() : c->GetChildIndexA();
        if (!other->GetBody()->IsEnabled() || !Handles(mover, other->GetBody())) continue;
        const Key key = MakeKey(own, ownChild, other, otherChild);
        if (m_inside.count(key)) m_tested.push_back(key);
        Cross(mover, own, ownChild, other, otherChild, m_crossings);
    }
    // Overlaps the boxes no longer reach, or that the layers now keep apart, end.
    std::vector<Key> gone;
    for (const Key& k : m_inside) {
        const b2Fixture* own = k.a->GetBody() == mover.body ? k.a : (k.b->GetBody() == mover.body ? k.b : nullptr);
        if (!own || std::find(m_tested.begin(), m_tested.end(), k) != m_tested.end()) continue;
        const b2Fixture* other = own == k.a ? k.b : k.a;
        if (!Handles(mover, other->GetBody())) continue;
        gone.push_back(k);
    }
    for (const Key& k : gone) {
        const b2Fixture* own = k.a->GetBody() == mover.body ? k.a : k.b;
        const b2Fixture* other = own == k.a ? k.b : k.a;
        const int32 ownChild = own == k.a ? k.childA : k.childB;
        const int32 otherChild = own == k.a ? k.childB : k.childA;
        bool still = Pairs(const_cast<b2Fixture*>(own), const_cast<b2Fixture*>(other));
        if (still) {
            Probe probe{Drawn(other, otherChild), Drawn(own, ownChild), other->GetBody()->GetTransform(), rot};
            still = probe.Touches(mover.path.back());
        }
        if (!still) m_crossings.push_back({static_cast<float>(mover.path.size() - 1), false, k, mover.path.back()});
    }
    std::stable_sort(m_crossings.begin(), m_crossings.end(),
                     [](const Crossing& x, const Crossing& y) { return x.at < y.at; });
    for (const Crossing& c : m_crossings) Report(c, mover.body);
}

// Walks the path stretch by stretch: outside, the first touch on the stretch is an enter; inside,
// an end of the stretch clear of the other shape is an exit at the last touch, found by sweeping
// back from that end. A straight stretch crosses a convex shape once, so each stretch holds at
// most one enter and one exit.
void TriggerSweep::Cross(const Mover& mover, b2Fixture* own, int32_t ownChild, b2Fixture* other, int32_t otherChild,
                         std::vector<Crossing>& out) {
    const Key key = MakeKey(own, ownChild, other, otherChild);
    bool inside = m_inside.count(key) > 0;
    Probe probe{Drawn(other, otherChild), Drawn(own, ownChild), other->GetBody()->GetTransform(),
                mover.body->GetTransform().q};
    const std::vector<b2Vec2>& path = mover.path;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const b2Vec2 from = path[i], to = path[i + 1], move = to - from;
        const float base = static_cast<float>(i);
        if (inside) {
            if (probe.Touches(to)) continue;
            const float back = probe.FirstTouch(to, -move);
            // Clear at both ends of the stretch: the overlap ended before it.
            const float at = back < 0.f ? 0.f : 1.f - back;
            out.push_back({base + at, false, key, from + at * move});
            inside = false;
            if (back >= 0.f) continue;
        }
        const float t = probe.FirstTouch(from, move);
        if (t < 0.f) continue;
        out.push_back({base + t, true, key, from + t * move});
        inside = true;
        if (probe.Touches(to)) continue;
        const float back = probe.FirstTouch(to, -move);
        const float at = back < 0.f ? t : std::max(t, 1.f - back);
        out.push_back({base + at, false, key, from + at * move});
        inside = false;
    }
}

void TriggerSweep::Report(const Crossing& c, const b2Body* moverBody) {
    const b2Fixture* a = c.key.a;
    const b2Fixture* b = c.key.b;
    const Vector2 pa = WorldPosition(a->GetBody(), moverBody, c.moverPosition);
    const Vector2 pb = WorldPosition(b->GetBody(), moverBody, c.moverPosition);
    if (c.enter) {
        if (m_inside.insert(c.key).second) m_recorder.TriggerBegin(a, b, pa, pb);
    } else if (m_inside.erase(c.key) > 0) {
        m_recorder.TriggerEnd(a, b, pa, pb);
    }
}

void TriggerSweep::Forget(const b2Fixture* fixture) {
    for (auto it = m_inside.begin(); it != m_inside.end();) {
        if (it->a == fixture || it->b == fixture) {
            m_recorder.TriggerEnd(it->a, it->b, PhysicsUnits::FromBox2D(it->a->GetBody()->GetPosition()),
                                  PhysicsUnits::FromBox2D(it->b->GetBody()->GetPosition()));
            it = m_inside.erase(it);
        } else {
            ++it;
        }
    }
}

void TriggerSweep::Forget(const b2Body* body) {
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) Forget(f);
}

void TriggerSweep::Clear() {
    m_inside.clear();
    m_moverCount = 0;
}

}  // namespace engine
