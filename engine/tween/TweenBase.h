#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Easing.h"

namespace engine {

// The timeline shared by value tweens and sequences: delay, loops, easing, play state and callbacks.
// A tween is driven either by TweenManager (top level: Advance) or by the sequence that holds it
// (nested: SetChildTime). Game code reaches it through the Tween and Sequence handles.
class TweenBase {
public:
    enum class LoopType { Restart, Yoyo, Incremental };
    using Callback = std::function<void()>;

    explicit TweenBase(float duration);
    virtual ~TweenBase() = default;
    TweenBase(const TweenBase&) = delete;
    TweenBase& operator=(const TweenBase&) = delete;

    // Settings.
    void SetEase(Ease ease, float overshootOrAmplitude, float period);
    void SetEase(const AnimationCurve& curve);
    void SetDelay(float delay);
    void SetLoops(int loops, LoopType type);
    void SetUnscaled(bool unscaled) { m_unscaled = unscaled; }
    void SetAutoKill(bool autoKill) { m_autoKill = autoKill; }
    void SetTarget(const void* target) { m_target = target; }
    void SetId(std::string id) { m_id = std::move(id); }
    virtual void SetRelative(bool) {}
    virtual void ApplyFrom(bool) {}

    // Start: once, when the tween first leaves its delay. Update: after every change of position.
    // StepComplete: at the end of each loop. Complete: at the end of the last loop. Kill: when
    // killed, including the automatic kill after completion.
    enum class CallbackKind { Start, Update, StepComplete, Complete, Kill, Count };
    void SetCallback(CallbackKind kind, Callback callback) {
        m_callbacks[static_cast<int>(kind)] = std::move(callback);
    }

    // Control (top level only; see IsControllable).
    void Advance(float deltaTime);
    void Play() { m_playing = true; }
    void Pause() { m_playing = false; }
    void Restart(bool includeDelay);
    void Complete(bool withCallbacks);
    void Kill(bool complete);

    // Placement inside a sequence: `time` runs from 0 to FullDuration() and includes the delay.
    void SetChildTime(float time, bool withCallbacks);
    void AttachTo(TweenBase* parent);
    void KillSilently();
    // Puts the target back to its start value if the tween has started (restart, sequence loops).
    virtual void Rewind();

    // Queries.
    bool IsKilled() const { return m_killed; }
    bool IsNested() const { return m_parent != nullptr; }
    bool IsControllable() const { return !m_killed && m_parent == nullptr; }
    bool IsPlaying() const { return !m_killed && m_playing && !m_complete; }
    bool IsComplete() const { return m_complete; }
    bool IsStarted() const { return m_started; }
    bool IsUnscaled() const { return m_unscaled; }
    const void* target() const { return m_target; }
    const std::string& id() const { return m_id; }
    float Duration(bool includeLoops) const;
    float FullDuration() const { return m_delay + Duration(true); }
    float Elapsed(bool includeLoops) const;
    int CompletedLoops() const { return m_complete ? m_loop + 1 : m_loop; }
    int loops() const { return m_loops; }

protected:
    // Applies the state at position `pos` of loop `loop`; the subclass's whole job.
    virtual void Render(int loop, float pos, bool withCallbacks) = 0;
    // Captures start values, just before the first Render.
    virtual void Startup() {}
    // A new loop begins (after the previous one's end was rendered).
    virtual void OnLoopStart(int) {}
    virtual void OnKilled() {}

    // Eased progress for t in [0, 1] with this tween's curve.
    float EaseValue(float t) const;
    // Progress of `pos` in [0, 1], mirrored on the backward loops of a yoyo.
    float LoopProgress(int loop, float pos) const;
    LoopType loopType() const { return m_loopType; }
    void SetDuration(float duration) { m_duration = duration; }
    unsigned serial() const { return m_serial; }
    // True when a callback changed this tween under the running operation, which must then stop.
    bool Aborted(unsigned serial) const { return m_killed || m_serial != serial; }
    // Runs a callback; false when it changed this tween so that the caller must stop.
    bool Fire(CallbackKind kind, unsigned serial);

private:
    void MoveTo(int loop, float pos, bool withCallbacks, bool finish);
    void MoveBack(int loop, float pos);
    int LastLoop() const { return m_loops < 0 ? m_loop : m_loops - 1; }

    float m_duration = 0.f;
    float m_delay = 0.f;
    int m_loops = 1;  // -1: forever
    LoopType m_loopType = LoopType::Restart;
    Ease m_ease = Ease::OutQuad;
    float m_overshoot = Easing::DefaultOvershoot;
    float m_period = 0.f;
    std::optional<AnimationCurve> m_curve;
    bool m_unscaled = false;
    bool m_autoKill = true;
    const void* m_target = nullptr;
    std::string m_id;
    Callback m_callbacks[static_cast<int>(CallbackKind::Count)];

    TweenBase* m_parent = nullptr;
    float m_delayElapsed = 0.f;
    int m_loop = 0;     // index of the current loop
    float m_pos = 0.f;  // position inside it, 0..duration
    bool m_playing = true;
    bool m_started = false;
    bool m_complete = false;
    bool m_killed = false;
    unsigned m_serial = 0;
};

}  // namespace engine
