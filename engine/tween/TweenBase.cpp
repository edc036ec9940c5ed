/*
 * Keeps a tween's clock and turns elapsed time into rendered positions and callbacks. Advance
 * (from the manager) and SetChildTime (from a parent sequence) each work out a loop and a
 * position, then go through MoveTo when moving forward or MoveBack when moving backward, and these
 * call the subclass's Render. Callbacks may restart, complete or kill the tween they run in, so
 * such operations raise m_serial, and an outer operation that finds its number outdated stops at
 * once.
 */
#include "engine/tween/TweenBase.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/TweenManager.h"

namespace engine {

// The default ease is read once, here; changing it later leaves existing tweens as they are.
TweenBase::TweenBase(float duration)
    : m_duration(std::isfinite(duration) ? std::max(0.f, duration) : 0.f),
      m_ease(TweenManager::Instance().defaultEase) {}

void TweenBase::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    m_ease = ease;
    m_overshoot = overshootOrAmplitude;
    m_period = period;
    // EaseValue prefers a curve, so an old one left here would hide the new ease.
    m_curve.reset();
}

void TweenBase::SetEase(const AnimationCurve& curve) { m_curve = curve; }

void TweenBase::SetDelay(float delay) { m_delay = std::isfinite(delay) ? std::max(0.f, delay) : 0.f; }

void TweenBase::SetLoops(int loops, LoopType type) {
    // Any negative count means forever, and 0 is raised to 1, so LastLoop never yields a negative
    // index.
    m_loops = loops < 0 ? -1 : std::max(1, loops);
    m_loopType = type;
}

float TweenBase::Duration(bool includeLoops) const {
    if (!includeLoops) return m_duration;
    return m_loops < 0 ? INFINITY : m_duration * static_cast<float>(m_loops);
}

float TweenBase::Elapsed(bool includeLoops) const {
    return includeLoops ? m_duration * static_cast<float>(m_loop) + m_pos : m_pos;
}

float TweenBase::EaseValue(float t) const {
    if (m_curve) return m_curve->Evaluate(t);
    return Easing::Evaluate(m_ease, t, m_overshoot, m_period);
}

float TweenBase::LoopProgress(int loop, float pos) const {
    // Zero length counts as finished, which also avoids dividing by 0.
    const float t = m_duration > 0.f ? std::clamp(pos / m_duration, 0.f, 1.f) : 1.f;
    // Odd loops run back: with duration 2, position 0.5 in loop 1 gives 1 - 0.25 = 0.75.
    const bool backwards = m_loopType == LoopType::Yoyo && loop % 2 == 1;
    return backwards ? 1.f - t : t;
}

bool TweenBase::Fire(CallbackKind kind, unsigned serial) {
    const Callback& callback = m_callbacks[static_cast<int>(kind)];
    if (!callback) return true;
    Callback copy = callback;  // the callback may replace itself
    copy();
    return !Aborted(serial);
}

void TweenBase::Advance(float deltaTime) {
    if (!IsControllable() || !m_playing || m_complete) return;
    if (!(deltaTime > 0.f)) deltaTime = 0.f;  // time never runs backwards here (also catches NaN)
    if (m_delayElapsed < m_delay) {
        m_delayElapsed += deltaTime;
        if (m_delayElapsed < m_delay) return;
        // Time beyond the delay goes into the first loop: delay 1, elapsed 0.9 and a step of 0.3
        // leave about 0.2.
        deltaTime = m_delayElapsed - m_delay;
        m_delayElapsed = m_delay;
    }
    if (m_duration <= 0.f) {
        MoveTo(LastLoop(), 0.f, true, true);  // zero length (even when looping forever) ends at once
        return;
    }
    int loop = m_loop;
    float pos = m_pos + deltaTime;
    if (pos >= m_duration) {
        // One long step may cross several loops: duration 2 and pos 4.5 give crossed 2. From loop
        // 0 of 3 that lands in loop 2 at 0.5; with 2 loops in all it stops in loop 1 at 2.
        const float crossed = std::floor(pos / m_duration);
        if (m_loops >= 0 && static_cast<float>(loop) + crossed >= static_cast<float>(m_loops)) {
            loop = m_loops - 1;
            pos = m_duration;
        } else {
            loop += static_cast<int>(crossed);
            pos = std::clamp(pos - crossed * m_duration, 0.f, m_duration);
        }
    }
    MoveTo(loop, pos, true, false);
}

void TweenBase::MoveTo(int loop, float pos, bool withCallbacks, bool finish) {
    const unsigned serial = ++m_serial;
    if (!m_started) {
        m_started = true;
        Startup();
        if (withCallbacks && !Fire(CallbackKind::Start, serial)) return;
    }
    // Each loop passed is rendered at its end, so no StepComplete is skipped and OnLoopStart sees
    // every boundary. m_loop rises before the callback so that CompletedLoops already counts the
    // finished loop.
    while (m_loop < loop) {
        Render(m_loop, m_duration, withCallbacks);
        if (Aborted(serial)) return;
        ++m_loop;
        m_pos = 0.f;
        if (withCallbacks && !Fire(CallbackKind::StepComplete, serial)) return;
        OnLoopStart(m_loop);
    }
    m_pos = pos;
    Render(m_loop, m_pos, withCallbacks);
    if (Aborted(serial)) return;
    if (withCallbacks && !Fire(CallbackKind::Update, serial)) return;
    const bool atEnd = m_loops >= 0 && m_loop >= m_loops - 1 && m_pos >= m_duration;
    if (!finish && !atEnd) return;
    // Set before the callbacks: a Complete call from inside them does nothing, while a Restart
    // clears it and raises the serial, which skips the auto-kill below.
    m_complete = true;
    if (withCallbacks && !Fire(CallbackKind::StepComplete, serial)) return;
    if (withCallbacks && !Fire(CallbackKind::Complete, serial)) return;
    // Nested tweens stay alive, as their sequence may loop or rewind over them.
    if (m_parent == nullptr && m_autoKill) Kill(false);
}

void TweenBase::MoveBack(int loop, float pos) {
    ++m_serial;
    m_complete = false;
    m_loop = loop;
    m_pos = pos;
    Render(loop, pos, false);
}

void TweenBase::Rewind() {
    // Before the start no start values have been captured, so there is nothing to render.
    if (m_started) MoveBack(0, 0.f);
    m_loop = 0;
    m_pos = 0.f;
    m_complete = false;
}

void TweenBase::Restart(bool includeDelay) {
    if (!IsControllable()) return;
    Rewind();
    m_delayElapsed = includeDelay ? 0.f : m_delay;
    m_playing = true;
}

void TweenBase::Complete(bool withCallbacks) {
    if (!IsControllable() || m_complete) return;
    m_delayElapsed = m_delay;
    // A tween that loops forever finishes at the end of its current loop.
    MoveTo(LastLoop(), m_duration, withCallbacks, true);
}

void TweenBase::Kill(bool complete) {
    if (!IsControllable()) return;
    if (complete) {
        Complete(true);
        if (m_killed) return;  // completing killed it already (auto-kill or a callback)
    }
    // Marked first, so that a Kill from the callback below returns at once. The manager drops the
    // tween at its next Compact, not here.
    m_killed = true;
    m_playing = false;
    ++m_serial;
    OnKilled();
    TweenManager::Instance().MarkDirty();
    Fire(CallbackKind::Kill, m_serial);
}

// For children of a killed sequence: no Kill callback runs, and the manager needs no notice
// because AttachTo already gave it one.
void TweenBase::KillSilently() {
    m_killed = true;
    m_playing = false;
    ++m_serial;
    OnKilled();
}

void TweenBase::AttachTo(TweenBase* parent) {
    m_parent = parent;
    if (m_loops < 0) m_loops = 1;  // a nested tween needs an end
    TweenManager::Instance().MarkDirty();
}

void TweenBase::SetChildTime(float time, bool withCallbacks) {
    if (m_killed) return;
    const float full = FullDuration();
    time = std::clamp(time, 0.f, full);
    if (!m_started && time <= 0.f && full > 0.f) return;  // not reached yet: leave the target alone
    if (time < m_delay) {
        m_delayElapsed = time;
        // The sequence moved back into this child's delay, so the target returns to its start
        // value.
        if (m_started && (m_loop != 0 || m_pos != 0.f || m_complete)) MoveBack(0, 0.f);
        return;
    }
    m_delayElapsed = m_delay;
    int loop = m_loops - 1;
    float pos = m_duration;
    if (time < full && m_duration > 0.f) {
        const float inner = time - m_delay;
        // With delay 1, duration 2 and 3 loops, time 4.5 gives inner 3.5, hence loop 1 at position
        // 1.5.
        loop = std::min(static_cast<int>(inner / m_duration), m_loops - 1);
        pos = std::clamp(inner - static_cast<float>(loop) * m_duration, 0.f, m_duration);
    }
    // An unchanged position is skipped, except when the end is reached but completion has not yet
    // been recorded.
    if (m_started && loop == m_loop && pos == m_pos && (m_complete || time < full)) return;
    const bool forward = !m_started || loop > m_loop || (loop == m_loop && pos >= m_pos);
    if (forward) {
        MoveTo(loop, pos, withCallbacks, time >= full);
    } else {
        MoveBack(loop, pos);
    }
}

}  // namespace engine
