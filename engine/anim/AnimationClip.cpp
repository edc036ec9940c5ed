/*
 * Builds keyframed clips and writes their pose at a given time onto game objects. The Add methods
 * append curves and insert events and return the clip, so calls can be chained, while the two
 * static helpers turn plain time and value pairs into curves. Sample maps the time into the clip,
 * evaluates the curves and hands each value to Apply, which sets one property. Targets are matched
 * to curves by index, so a target list made before a curve was added does not cover the new one.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"

namespace engine {

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : m_name(std::move(name)), m_length(std::max(length, 0.f)), m_loop(loop) {}

AnimationClip& AnimationClip::AddCurve(std::string path, Property property, AnimationCurve curve) {
    m_curves.push_back({std::move(path), property, {}, std::move(curve)});
    return *this;
}

AnimationClip& AnimationClip::AddCustomCurve(std::string path, Setter setter, AnimationCurve curve) {
    m_curves.push_back({std::move(path), Property::Custom, std::move(setter), std::move(curve)});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string name) {
    // Clamping keeps the event within reach of playback: a time of 1.3 in a clip of 1 s becomes 1.
    const float t = std::clamp(time, 0.f, m_length);
    // upper_bound finds the first event that is strictly later, so a new event lands behind those
    // with an equal time.
    auto at = std::upper_bound(m_events.begin(), m_events.end(), t, [](float v, const Event& e) { return v < e.time; });
    m_events.insert(at, Event{t, std::move(name)});
    return *this;
}

AnimationCurve AnimationClip::LinearCurve(std::initializer_list<std::pair<float, float>> keys) {
    std::vector<Keyframe> frames;
    for (const auto& [t, v] : keys) frames.push_back({t, v, 0.f, 0.f});
    // With both end tangents equal to the segment's slope, the Hermite segment is a straight line.
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
        const float dt = frames[i + 1].time - frames[i].time;
        // Keys (0, 0) and (0.5, 2) give a slope of 4. Two keys at the same time get 0 instead of a
        // division by zero.
        const float slope = dt > 0.f ? (frames[i + 1].value - frames[i].value) / dt : 0.f;
        frames[i].outTangent = slope;
        frames[i + 1].inTangent = slope;
    }
    return AnimationCurve(std::move(frames));
}

AnimationCurve AnimationClip::StepCurve(std::initializer_list<std::pair<float, float>> keys) {
    constexpr float kHold = std::numeric_limits<float>::infinity();
    std::vector<Keyframe> frames;
    for (const auto& [t, v] : keys) frames.push_back({t, v, kHold, kHold});
    return AnimationCurve(std::move(frames));
}

void AnimationClip::Sample(float time, const std::vector<GameObject*>& targets) const {
    float local = std::max(time, 0.f);
    // At time 5, a clip of 2 s samples at 1 when looping and at 2 otherwise. Looping at exactly 2
    // gives 0, the first pose. An empty clip skips this, because fmod by zero is not a number.
    if (m_length > 0.f) local = m_loop ? std::fmod(local, m_length) : std::min(local, m_length);
    for (size_t i = 0; i < m_curves.size() && i < targets.size(); ++i)
        if (targets[i]) Apply(m_curves[i], *targets[i], m_curves[i].curve.Evaluate(local));
}

void AnimationClip::Apply(const Curve& curve, GameObject& target, float value) {
    Transform& t = *target.transform();
    // Each vector is read back whole and one component replaced, so separate curves for x and y
    // build on each other's result.
    Vector3 p = t.localPosition();
    Vector3 e = t.localEulerAngles();
    Vector3 s = t.localScale();
    switch (curve.property) {
        case Property::PositionX: p.x = value; t.SetLocalPosition(p); break;
        case Property::PositionY: p.y = value; t.SetLocalPosition(p); break;
        case Property::PositionZ: p.z = value; t.SetLocalPosition(p); break;
        case Property::RotationX: e.x = value; t.SetLocalEulerAngles(e); break;
        case Property::RotationY: e.y = value; t.SetLocalEulerAngles(e); break;
        case Property::RotationZ: e.z = value; t.SetLocalEulerAngles(e); break;
        case Property::ScaleX: s.x = value; t.SetLocalScale(s); break;
        case Property::ScaleY: s.y = value; t.SetLocalScale(s); break;
        case Property::ScaleZ: s.z = value; t.SetLocalScale(s); break;
        case Property::Active:
            // The curve's number is read as a switch at 0.5, and SetActive is called only on a
            // change, not on every sampled frame.
            if (target.activeSelf() != (value > 0.5f)) target.SetActive(value > 0.5f);
            break;
        case Property::Custom:
            // Calling an empty std::function would throw.
            if (curve.setter) curve.setter(target, value);
            break;
    }
}

}  // namespace engine
