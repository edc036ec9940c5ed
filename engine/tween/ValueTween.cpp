/*
 * Drives one value through a getter and a setter, between two ends or along a path of offsets
 * around the start value. The ends are set by ApplyFrom before the start, or otherwise by Startup,
 * and each Render turns loop and position into progress, computes the value from those ends and
 * hands it to the setter.
 */
#include "engine/tween/ValueTween.h"

#include <algorithm>

namespace engine {

namespace {
template <class T>
T FromOffset(Vector3 o);
template <>
float FromOffset<float>(Vector3 o) {
    return o.x;
}
template <>
Vector2 FromOffset<Vector2>(Vector3 o) {
    return {o.x, o.y};
}
template <>
Vector3 FromOffset<Vector3>(Vector3 o) {
    return o;
}
// Alpha gets no offset, so a punched or shaken colour keeps its start alpha.
template <>
Color FromOffset<Color>(Vector3 o) {
    return {o.x, o.y, o.z, 0.f};
}
}  // namespace

template <class T>
ValueTween<T>::ValueTween(Getter getter, Setter setter, T endValue, float duration)
    : TweenBase(duration), m_getter(std::move(getter)), m_setter(std::move(setter)), m_endInput(endValue) {}

template <class T>
ValueTween<T>::ValueTween(Getter getter, Setter setter, TweenPath path, float duration)
    : TweenBase(duration), m_getter(std::move(getter)), m_setter(std::move(setter)), m_path(std::move(path)) {}

template <class T>
void ValueTween<T>::ApplyFrom(bool relative) {
    if (IsStarted() || m_path || !m_getter || !m_setter) return;
    const T current = m_getter();
    m_end = current;
    m_start = (relative || m_relative) ? current + m_endInput : m_endInput;
    m_fromApplied = true;
    m_setter(m_start);
}

template <class T>
void ValueTween<T>::Startup() {
    // After ApplyFrom the target already holds the start value, so reading it here would lose the
    // end.
    if (m_fromApplied || !m_getter) return;
    m_start = m_getter();
    m_end = m_relative ? m_start + m_endInput : m_endInput;
}

template <class T>
T ValueTween<T>::ValueAt(int loop, float progress) const {
    const float e = EaseValue(progress);
    if (m_path) return e <= 0.f || e >= 1.f ? m_start : m_start + FromOffset<T>(m_path->Evaluate(e));
    const T change = m_end - m_start;
    if (loopType() == LoopType::Incremental && loop > 0) {
        // Each loop continues where the last one ended: from 10 to 15, loop 2 runs from 20 to 25.
        const T base = m_start + change * static_cast<float>(loop);
        return e == 1.f ? m_start + change * static_cast<float>(loop + 1) : base + change * e;
    }
    if (e == 1.f) return m_end;  // land exactly on the end value
    if (e == 0.f) return m_start;
    return m_start + change * e;
}

template <class T>
void ValueTween<T>::Render(int loop, float pos, bool) {
    if (m_setter) m_setter(ValueAt(loop, LoopProgress(loop, pos)));
}

template class ValueTween<float>;
template class ValueTween<Vector2>;
template class ValueTween<Vector3>;
template class ValueTween<Color>;

}  // namespace engine
