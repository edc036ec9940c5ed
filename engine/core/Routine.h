#pragma once
#include "engine/core/Coroutine.h"
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
struct RoutineState;

// A timed routine: a C++20 coroutine that a component starts with StartCoroutine. It waits with
// `co_await WaitForSeconds(s)` and the other awaitables below, and may await another Routine.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(co::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(m_handle, {}); }
    bool valid() const { return static_cast<bool>(m_handle); }

    // Awaiting a routine runs it as a child of the awaiting one (same owner) until it finishes.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

// Identifies a started routine; it stays safe to use after the routine ended.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;

    struct Awaiter {
        uint64_t id;
        bool await_ready() const noexcept;
        void await_suspend(Routine::Handle h);
        void await_resume() noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{id}; }
};

// Waits `seconds` of scaled game time.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after the updates.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after rendering.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes after the next physics step.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// GCC 12 destroys a class temporary with an implicit destructor (a lambda's closure, an
// aggregate) twice when it is part of a co_await expression, so `co_await WaitUntil{[p] {...}}`
// releases a captured shared_ptr or string one time too many. Predicates therefore capture only
// trivially destructible things (pointers, references, numbers); what they watch lives in the
// routine's frame. The awaitable itself is trivially destructible for the same reason: the
// predicate lives on the heap until the scheduler takes it over.
template <typename F>
concept TrivialPredicate = std::is_trivially_destructible_v<std::decay_t<F>>;

// Checks the condition once per frame after the updates and resumes when it holds.
struct WaitUntil {
    template <typename F>
    WaitUntil(F predicate) : m_predicate(new std::function<bool()>(std::move(predicate))) {  // NOLINT
        static_assert(TrivialPredicate<F>, "capture pointers, not owning objects (see TrivialPredicate)");
    }
    bool await_ready() const { return (*m_predicate)(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept { delete m_predicate; }

private:
    mutable std::function<bool()>* m_predicate;
};

struct WaitWhile {
    template <typename F>
    WaitWhile(F predicate) : m_predicate(new std::function<bool()>(std::move(predicate))) {  // NOLINT
        static_assert(TrivialPredicate<F>, "capture pointers, not owning objects (see TrivialPredicate)");
    }
    bool await_ready() const { return !(*m_predicate)(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept { delete m_predicate; }

private:
    mutable std::function<bool()>* m_predicate;
};

}  // namespace engine
