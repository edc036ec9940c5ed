#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/tween/TweenBase.h"

namespace engine {

// The operations every tween handle offers; Self is Tween or Sequence so that chained calls keep
// their type. A handle is a shared reference: copies act on the same tween. A default-constructed
// handle, a killed tween and a tween nested in a sequence ignore the settings and controls (a
// nested tween is set up before it is added and then belongs to its sequence); queries stay valid.
template <class Self>
class TweenHandle {
public:
    using LoopType = TweenBase::LoopType;

    bool IsValid() const { return m_core != nullptr; }
    // Not killed (a completed tween kept with SetAutoKill(false) is still active).
    bool IsActive() const { return m_core && !m_core->IsKilled(); }
    bool IsPlaying() const { return m_core && m_core->IsPlaying(); }
    bool IsComplete() const { return m_core && m_core->IsComplete(); }
    float Duration(bool includeLoops = true) const { return m_core ? m_core->Duration(includeLoops) : 0.f; }
    float Elapsed(bool includeLoops = true) const { return m_core ? m_core->Elapsed(includeLoops) : 0.f; }
    int CompletedLoops() const { return m_core ? m_core->CompletedLoops() : 0; }

    Self& SetEase(Ease ease, float overshootOrAmplitude = Easing::DefaultOvershoot, float period = 0.f) {
        return Apply([&](TweenBase& t) { t.SetEase(ease, overshootOrAmplitude, period); });
    }
    // Eases by a curve over [0, 1] (value 0 is the start, 1 the end).
    Self& SetEase(const AnimationCurve& curve) {
        return Apply([&](TweenBase& t) { t.SetEase(curve); });
    }
    // Waits this long before the first loop only (Restart(true) waits again).
    Self& SetDelay(float delay) {
        return Apply([&](TweenBase& t) { t.SetDelay(delay); });
    }
    // loops -1 repeats forever. Incremental continues each loop from the previous loop's end.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Apply([&](TweenBase& t) { t.SetLoops(loops, type); });
    }
    // Unscaled tweens advance with the unscaled delta and ignore the time scale.
    Self& SetUpdate(bool unscaled) {
        return Apply([&](TweenBase& t) { t.SetUnscaled(unscaled); });
    }
    // With false the tween stays after completing, to be restarted; kill it when done with it.
    Self& SetAutoKill(bool autoKill) {
        return Apply([&](TweenBase& t) { t.SetAutoKill(autoKill); });
    }
    Self& SetTarget(const void* target) {
        return Apply([&](TweenBase& t) { t.SetTarget(target); });
    }
    Self& SetId(std::string id) {
        return Apply([&](TweenBase& t) { t.SetId(std::move(id)); });
    }

    Self& OnStart(std::function<void()> f) { return On(TweenBase::CallbackKind::Start, std::move(f)); }
    Self& OnUpdate(std::function<void()> f) { return On(TweenBase::CallbackKind::Update, std::move(f)); }
    Self& OnStepComplete(std::function<void()> f) { return On(TweenBase::CallbackKind::StepComplete, std::move(f)); }
    Self& OnComplete(std::function<void()> f) { return On(TweenBase::CallbackKind::Complete, std::move(f)); }
    Self& OnKill(std::function<void()> f) { return On(TweenBase::CallbackKind::Kill, std::move(f)); }

    Self& Play() {
        return Apply([](TweenBase& t) { t.Play(); });
    }
    Self& Pause() {
        return Apply([](TweenBase& t) { t.Pause(); });
    }
    // Back to the start values and playing; a completed tween kept with SetAutoKill(false) replays.
    Self& Restart(bool includeDelay = true) {
        return Apply([&](TweenBase& t) { t.Restart(includeDelay); });
    }
    // Jumps to the end (a tween that loops forever: the end of its current loop).
    Self& Complete(bool withCallbacks = true) {
        return Apply([&](TweenBase& t) { t.Complete(withCallbacks); });
    }
    // Stops the tween where it is, or at its end when `complete`; the handle is inert afterwards.
    void Kill(bool complete = false) {
        if (m_core && m_core->IsControllable()) m_core->Kill(complete);
    }

    const std::shared_ptr<TweenBase>& core() const { return m_core; }

protected:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<TweenBase> core) : m_core(std::move(core)) {}

    template <class F>
    Self& Apply(F&& f) {
        if (m_core && m_core->IsControllable()) f(*m_core);
        return static_cast<Self&>(*this);
    }
    Self& On(TweenBase::CallbackKind kind, std::function<void()> f) {
        return Apply([&](TweenBase& t) { t.SetCallback(kind, std::move(f)); });
    }

    std::shared_ptr<TweenBase> m_core;
};

}  // namespace engine
