/*
 * Plays child tweens and callbacks from one time-sorted list. The insert methods fill it and
 * stretch the duration while the sequence is still editable. Later, Render turns a loop position
 * into eased timeline time for MoveChildren, which compares it with m_lastTime to get the
 * direction, the visiting order and the callbacks just passed.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Negative, NaN and infinite times become 0; a NaN would break the ordering Place searches by.
float ValidTime(float time) { return std::isfinite(time) ? std::max(0.f, time) : 0.f; }
}  // namespace

SequenceCore::SequenceCore() : TweenBase(0.f) { SetEase(Ease::Linear, Easing::DefaultOvershoot, 0.f); }

void SequenceCore::Place(Entry entry, float end) {
    // An equal time goes after those present: adding 1 to {0, 1, 1} gives index 3, so ties keep
    // the order they were added in.
    const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), entry.time,
                                     [](float t, const Entry& e) { return t < e.time; });
    m_entries.insert(at, std::move(entry));
    SetDuration(std::max(Duration(false), end));
}

void SequenceCore::Insert(float time, std::shared_ptr<TweenBase> tween) {
    if (!CanEdit() || !tween || tween.get() == this || !tween->IsControllable() || tween->IsStarted()) return;
    time = ValidTime(time);
    tween->AttachTo(this);
    m_lastInsertTime = time;
    // Read after AttachTo, which cuts an endless tween to one loop; before that the end would be
    // infinite.
    const float end = time + tween->FullDuration();
    Place(Entry{time, std::move(tween), {}}, end);
}

void SequenceCore::InsertCallback(float time, Callback callback) {
    if (!CanEdit() || !callback) return;
    time = ValidTime(time);
    m_lastInsertTime = time;
    Place(Entry{time, nullptr, std::move(callback)}, time);
}

void SequenceCore::AppendInterval(float interval) {
    if (!CanEdit()) return;
    m_lastInsertTime = Duration(false);
    SetDuration(Duration(false) + ValidTime(interval));
}

void SequenceCore::PrependInterval(float interval) {
    if (!CanEdit()) return;
    interval = ValidTime(interval);
    for (Entry& e : m_entries) e.time += interval;
    m_lastInsertTime = 0.f;
    SetDuration(Duration(false) + interval);
}

void SequenceCore::Rewind() {
    TweenBase::Rewind();
    // Reset only after the base has rendered time 0, which needs the old position to count as a
    // backward move.
    m_lastTime = -1.f;
}

void SequenceCore::Render(int loop, float pos, bool withCallbacks) {
    MoveChildren(Duration(false) * EaseValue(LoopProgress(loop, pos)), withCallbacks);
}

void SequenceCore::OnLoopStart(int) {
    if (loopType() == LoopType::Yoyo) return;  // the timeline turns around where it is
    MoveChildren(0.f, false);
    m_lastTime = -1.f;  // callbacks at time 0 run again in the new loop
}

void SequenceCore::OnKilled() {
    for (Entry& e : m_entries) {
        if (e.tween) e.tween->KillSilently();
    }
}

void SequenceCore::MoveChildren(float time, bool withCallbacks) {
    if (time == m_lastTime) return;
    const unsigned guard = serial();
    const float previous = m_lastTime;
    const bool forward = time > previous;
    // At the very end every child is sent to its own end, whatever the rounding of the sums.
    const bool atEnd = time >= Duration(false);
    m_lastTime = time;
    auto visit = [&](Entry& e) {
        if (e.tween) {
            e.tween->SetChildTime(atEnd ? e.tween->FullDuration() : time - e.time, withCallbacks && forward);
        } else if (withCallbacks && forward && previous < e.time && e.time <= time) {
            // Reached when the entry lies in (previous, time]: a callback at 1 runs on the step
            // from 0.8 to 1, not on the one from 1 to 1.2.
            Callback copy = e.callback;
            copy();
        }
        return !Aborted(guard);
    };
    if (forward) {
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (!visit(m_entries[i])) return;
        }
    } else {
        for (size_t i = m_entries.size(); i-- > 0;) {
            if (!visit(m_entries[i])) return;
        }
    }
}

}  // namespace engine
