#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace engine {

// Runs an AnimatorController on its object. Each frame, after the components' Update and the
// timed routines: the first transition whose conditions hold fires (consuming its triggers), the
// current state's time advances by delta × speed × state speed × the state's speed parameter,
// the clip's events passed on the way call their hooks on the object's AnimationEventReceivers
// (each event once per pass over it, in time order, even when a long frame crosses several), and
// the clip's curves are written to the object and its children. Triggers stay set until a
// transition consumes them or ResetTrigger clears them.
class Animator : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    struct StateInfo {
        std::string name;
        float normalizedTime = 0.f;  // loops counted in the integer part
        float length = 0.f;          // seconds of the state's clip
        bool loop = false;
        bool IsName(const std::string& n) const { return name == n; }
    };

    float speed = 1.f;
    UpdateMode updateMode = UpdateMode::Normal;
    // When false, re-enabling the animator restarts it from the default state with default values.
    bool keepAnimatorStateOnDisable = false;

    // Starts the controller's default state with default parameter values.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return m_controller; }

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;

    // Switches to `state` at once, at `normalizedTime` (its events from there on fire).
    void Play(const std::string& state, float normalizedTime = 0.f);
    StateInfo GetCurrentState() const;
    float normalizedTime() const;
    // Resolves the clips' child paths again and restarts from the default state with default values.
    void Rebind();

    // One evaluation over `deltaTime` seconds; the frame hook calls it with the mode's delta.
    void Step(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    using Type = AnimatorController::Parameter::Type;
    struct Value {
        float f = 0.f;
        int i = 0;
        bool b = false;
    };

    int ParameterIndex(const std::string& name, Type type) const;
    void ResetValues();
    void EnterState(int index, float normalizedOffset);
    const AnimationClip* clip() const;
    double StateLength() const;
    float StateSpeed() const;
    bool TryTransitions();
    bool Holds(const AnimatorController::Transition& transition) const;
    bool Holds(const AnimatorController::Condition& condition) const;
    void Consume(const AnimatorController::Transition& transition);
    void FireEvents(double from, double to);
    bool Dispatch(const std::string& name);  // false when the state changed under the hook
    void Bind();
    void Sample();
    void ReportOnce(const std::string& key, const std::string& message) const;

    std::shared_ptr<const AnimatorController> m_controller;
    std::vector<Value> m_values;
    int m_state = -1;
    double m_time = 0.0;         // seconds into the current state
    bool m_includeStart = true;  // events exactly at the entry time are still due
    uint64_t m_entrySerial = 0;
    std::vector<GameObject*> m_targets;  // one per curve of the current clip, null when unresolved
    std::vector<uint64_t> m_targetIds;
    bool m_bound = false;
    Runtime::HookId m_hook = 0;
    bool m_hooked = false;
    bool m_wasDisabled = false;
    mutable std::set<std::string> m_reported;
};

}  // namespace engine
