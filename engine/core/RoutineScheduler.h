#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;
class GameObject;

struct RoutineState {
    enum class Wait { None, Seconds, Realtime, NextFrame, EndOfFrame, FixedUpdate, Until, While, Routine };

    uint64_t id = 0;
    Routine::Handle handle;
    Component* owner = nullptr;
    uint64_t parent = 0;       // the routine that awaits this one as its child
    Wait wait = Wait::None;
    double until = 0.0;
    long frame = 0;            // frame of the suspension: per-frame waits resume in a later frame
    std::function<bool()> predicate;
    uint64_t awaited = 0;      // the routine this one waits for
    bool running = false;
    bool done = false;
    bool stopped = false;
};

// Runs the timed routines of all components: resumes them at the frame phases their awaitables
// name, ends them with their owner, and wakes whoever waits for a finished routine.
class RoutineScheduler {
public:
    RoutineHandle Start(Component* owner, Routine routine, uint64_t parent = 0);
    void Stop(uint64_t id);
    void StopAll(const Component* owner);
    void StopAllOn(const GameObject* object);
    void StopAllOn(const std::unordered_set<const GameObject*>& objects);
    bool empty() const { return m_routines.empty(); }
    void Clear();
    bool IsRunning(uint64_t id) const { return m_routines.count(id) != 0; }
    size_t Count() const { return m_routines.size(); }
    // The owner of every routine (null for a routine without one); for consistency checks.
    std::vector<const Component*> Owners() const {
        std::vector<const Component*> owners;
        for (const auto& [id, state] : m_routines) owners.push_back(state->owner);
        return owners;
    }

    // Resumes the routines whose wait ends in this phase.
    void TickUpdate();
    void TickEndOfFrame();
    void TickFixedUpdate();

    // Used by the awaitables: the routine that owns the suspending coroutine.
    static RoutineState* StateOf(Routine::Handle h) { return h.promise().state; }
    RoutineState* Find(uint64_t id);
    void MarkDone(RoutineState* state) { state->done = true; }

private:
    template <typename Pred>
    void Tick(Pred ready);
    void Resume(RoutineState* state);
    void Finish(uint64_t id);
    void Destroy(uint64_t id);

    std::map<uint64_t, std::unique_ptr<RoutineState>> m_routines;
    uint64_t m_nextId = 0;
};

}  // namespace engine
