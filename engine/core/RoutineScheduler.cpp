/*
 * Drives timed coroutines from their start to the destruction of their frames. Start registers a
 * RoutineState under a new id and resumes the coroutine up to its first wait, where an awaitable
 * records in that state what to wait for. The three Tick methods then poll those records at their
 * phase of the frame and resume what is due, while waits on another routine are not polled but
 * woken by Finish. Code that resumes a routine can start, stop or end others, so the loops collect
 * ids first and look each one up again before use.
 */
#include "engine/core/RoutineScheduler.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
RoutineScheduler& Scheduler() { return Runtime::Instance().routines(); }

// Records the wait together with the current frame number, which TickUpdate compares so that a
// per-frame wait cannot end in the frame it began.
void Suspend(Routine::Handle h, RoutineState::Wait wait, double until = 0.0) {
    RoutineState* s = RoutineScheduler::StateOf(h);
    s->wait = wait;
    s->until = until;
    s->frame = Time::frameCount();
}
}  // namespace

// Marks the state and leaves the coroutine suspended at its end, so the frame still exists when
// Resume sees the flag and destroys it through Finish.
void Routine::promise_type::FinalAwaiter::await_suspend(co::coroutine_handle<promise_type> h) noexcept {
    if (RoutineState* s = h.promise().state) s->done = true;
}

// Logging here keeps the exception from leaving resume(). The failed routine then counts as
// finished, so those waiting for it are woken as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(Log::Str("routine failed: ", e.what()));
    } catch (...) {
        Log::Error("routine failed with an unknown exception");
    }
    if (state) state->done = true;
}

// Starts the child with the parent's id, so that Stop on the parent reaches it. The child runs at
// once, inside this call. If it ends without waiting, Finish finds no waiter, because the parent's
// wait is not set yet; returning false lets the parent continue directly.
bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    RoutineState* p = RoutineScheduler::StateOf(parent);
    const RoutineHandle child_id = Scheduler().Start(p->owner, Routine(child), p->id);
    child = {};
    if (!Scheduler().IsRunning(child_id.id)) return false;  // finished without waiting
    p->wait = RoutineState::Wait::Routine;
    p->awaited = child_id.id;
    return true;
}

// Ids start at 1, so an empty handle (id 0) counts as ended and the awaiting routine goes on
// without suspending.
bool RoutineHandle::Awaiter::await_ready() const noexcept { return !Scheduler().IsRunning(id); }

void RoutineHandle::Awaiter::await_suspend(Routine::Handle h) {
    RoutineState* s = RoutineScheduler::StateOf(h);
    s->wait = RoutineState::Wait::Routine;
    s->awaited = id;
}

// The deadline is absolute: 0.5 seconds awaited at time 2.0 gives until = 2.5. Even a wait of zero
// seconds lasts until a later frame, because of the frame test in TickUpdate.
void WaitForSeconds::await_suspend(Routine::Handle h) const {
    Suspend(h, RoutineState::Wait::Seconds, Time::timeAsDouble() + seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    Suspend(h, RoutineState::Wait::Realtime, Time::realtimeAsDouble() + seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const { Suspend(h, RoutineState::Wait::NextFrame); }
void EndOfFrame::await_suspend(Routine::Handle h) const { Suspend(h, RoutineState::Wait::EndOfFrame); }
void WaitForFixedUpdate::await_suspend(Routine::Handle h) const { Suspend(h, RoutineState::Wait::FixedUpdate); }
void WaitUntil::await_suspend(Routine::Handle h) const {
    Suspend(h, RoutineState::Wait::Until);
    // The scheduler takes the predicate over. The heap copy is freed here and the pointer nulled,
    // so the delete in await_resume does nothing; that delete matters when await_ready was already
    // true and this method was skipped.
    RoutineScheduler::StateOf(h)->predicate = std::move(*m_predicate);
    delete m_predicate;
    m_predicate = nullptr;
}
void WaitWhile::await_suspend(Routine::Handle h) const {
    Suspend(h, RoutineState::Wait::While);
    RoutineScheduler::StateOf(h)->predicate = std::move(*m_predicate);
    delete m_predicate;
    m_predicate = nullptr;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, uint64_t parent) {
    if (!routine.valid()) return {};
    auto state = std::make_unique<RoutineState>();
    state->id = ++m_nextId;
    state->handle = routine.Release();
    state->owner = owner;
    state->parent = parent;
    // Must be set before the first resume, since the awaitables find their state through the
    // promise.
    state->handle.promise().state = state.get();
    RoutineState* raw = state.get();
    m_routines.emplace(raw->id, std::move(state));
    // Copied because Resume may destroy the state when the routine ends before its first wait; the
    // returned handle then names a routine that has already ended.
    const uint64_t id = raw->id;
    Resume(raw);  // runs synchronously up to its first wait
    return RoutineHandle{id};
}

RoutineState* RoutineScheduler::Find(uint64_t id) {
    auto it = m_routines.find(id);
    return it == m_routines.end() ? nullptr : it->second.get();
}

// The running flag makes Stop leave the coroutine's frame alone while its code executes. The state
// is looked up again after resume(), as it may have been removed meanwhile.
void RoutineScheduler::Resume(RoutineState* state) {
    const uint64_t id = state->id;
    state->wait = RoutineState::Wait::None;
    state->running = true;
    state->handle.resume();
    state = Find(id);
    if (!state) return;
    state->running = false;
    if (state->stopped) {
        Destroy(id);
    } else if (state->done) {
        Finish(id);
    }
}

// The routine is removed before the waiters run, so IsRunning is already false for it when they
// continue.
void RoutineScheduler::Finish(uint64_t id) {
    Destroy(id);
    // Wake whoever waited for this routine; they continue in the same frame.
    std::vector<uint64_t> waiters;
    for (auto& [wid, s] : m_routines)
        if (s->wait == RoutineState::Wait::Routine && s->awaited == id && !s->running) waiters.push_back(wid);
    for (uint64_t wid : waiters)
        if (RoutineState* w = Find(wid); w && !w->stopped) Resume(w);
}

void RoutineScheduler::Destroy(uint64_t id) {
    auto it = m_routines.find(id);
    if (it == m_routines.end()) return;
    // The entry leaves the map before the coroutine frame is destroyed, so destructors of the
    // routine's locals that call the scheduler no longer find this id.
    std::unique_ptr<RoutineState> state = std::move(it->second);
    m_routines.erase(it);
    state->handle.destroy();
}

void RoutineScheduler::Stop(uint64_t id) {
    RoutineState* s = Find(id);
    if (!s || s->stopped) return;
    // Set before the children are visited, so a nested Stop on the same id returns at once.
    s->stopped = true;
    // A routine's awaited child belongs to it and ends with it.
    std::vector<uint64_t> children;
    for (auto& [cid, c] : m_routines)
        if (c->parent == id) children.push_back(cid);
    for (uint64_t cid : children) Stop(cid);
    if (!s->running) Destroy(id);  // a running one is destroyed once it suspends
}

void RoutineScheduler::StopAll(const Component* owner) {
    std::vector<uint64_t> ids;
    for (auto& [id, s] : m_routines)
        if (s->owner == owner) ids.push_back(id);
    // Ids that already ended along with a stopped parent are ignored by Stop.
    for (uint64_t id : ids) Stop(id);
}

// Reads the game object through each owner, so it must run while the owning components still
// exist.
void RoutineScheduler::StopAllOn(const GameObject* object) {
    std::vector<uint64_t> ids;
    for (auto& [id, s] : m_routines)
        if (s->owner && s->owner->gameObject() == object) ids.push_back(id);
    for (uint64_t id : ids) Stop(id);
}

void RoutineScheduler::StopAllOn(const std::unordered_set<const GameObject*>& objects) {
    std::vector<uint64_t> ids;
    for (auto& [id, s] : m_routines)
        if (s->owner && objects.count(s->owner->gameObject())) ids.push_back(id);
    for (uint64_t id : ids) Stop(id);
}

// Ends everything without waking waiters. The first entry is read anew each time because a
// destroyed frame may change the map.
void RoutineScheduler::Clear() {
    while (!m_routines.empty()) Destroy(m_routines.begin()->first);
}

template <typename Pred>
void RoutineScheduler::Tick(Pred ready) {
    std::vector<uint64_t> due;
    for (auto& [id, s] : m_routines)
        if (!s->running && !s->stopped && ready(*s)) due.push_back(id);
    for (uint64_t id : due) {
        RoutineState* s = Find(id);
        // Tested again because a routine resumed earlier in this loop may have stopped this one or
        // changed its wait. A WaitUntil predicate that holds is therefore called twice before the
        // resume, so it should have no side effects.
        if (s && !s->stopped && !s->running && ready(*s)) Resume(s);
    }
}

void RoutineScheduler::TickUpdate() {
    const long frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    const double real = Time::realtimeAsDouble();
    Tick([&](RoutineState& s) {
        if (s.frame >= frame && s.wait != RoutineState::Wait::Until && s.wait != RoutineState::Wait::While)
            return false;
        switch (s.wait) {
            case RoutineState::Wait::NextFrame: return true;
            // The small tolerance absorbs rounding in the double sums, which could otherwise delay
            // the resume by a frame.
            case RoutineState::Wait::Seconds: return now + 1e-9 >= s.until;
            case RoutineState::Wait::Realtime: return real + 1e-9 >= s.until;
            case RoutineState::Wait::Until: return s.frame < frame && s.predicate && s.predicate();
            case RoutineState::Wait::While: return s.frame < frame && (!s.predicate || !s.predicate());
            default: return false;
        }
    });
}

// Has no frame test, so a routine that suspended during this frame's updates resumes in the same
// frame.
void RoutineScheduler::TickEndOfFrame() {
    Tick([](RoutineState& s) { return s.wait == RoutineState::Wait::EndOfFrame; });
}

// Runs once per physics step: with three steps in a frame, a loop on WaitForFixedUpdate advances
// three times.
void RoutineScheduler::TickFixedUpdate() {
    Tick([](RoutineState& s) { return s.wait == RoutineState::Wait::FixedUpdate; });
}

}  // namespace engine
