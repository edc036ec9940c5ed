#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

// The shared description of a state machine: parameters with defaults, states playing clips and
// transitions between them. Animators hold their own parameter values and current state; many
// animators may share one controller.
class AnimatorController {
public:
    struct Parameter {
        enum class Type { Float, Int, Bool, Trigger };
        std::string name;
        Type type = Type::Float;
        float defaultFloat = 0.f;
        int defaultInt = 0;
        bool defaultBool = false;
    };

    struct Condition {
        // If/IfNot test a bool or a set trigger; the comparisons test a float or an int.
        enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
        std::string parameter;
        Mode mode = Mode::If;
        float threshold = 0.f;
    };

    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;  // may be null: an empty state lasting 1 s
        float speed = 1.f;
        std::string speedParameter;  // float parameter multiplying `speed`; empty for none
    };

    // Fires when every condition holds and, with an exit time, once the source state's
    // normalized time has reached `exitTime`. A transition needs a condition or an exit time.
    // The triggers among its conditions are consumed when it fires. No cross-fade: the
    // destination starts at once, at `offset` (normalized).
    struct Transition {
        int from = -1;  // -1: from any state
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.f;
        float offset = 0.f;
        bool canTransitionToSelf = false;  // any-state transitions only

        Transition& If(std::string parameter) { return Add(std::move(parameter), Condition::Mode::If, 0.f); }
        Transition& IfNot(std::string parameter) { return Add(std::move(parameter), Condition::Mode::IfNot, 0.f); }
        Transition& Greater(std::string parameter, float v) { return Add(std::move(parameter), Condition::Mode::Greater, v); }
        Transition& Less(std::string parameter, float v) { return Add(std::move(parameter), Condition::Mode::Less, v); }
        Transition& Equals(std::string parameter, int v) { return Add(std::move(parameter), Condition::Mode::Equals, static_cast<float>(v)); }
        Transition& NotEqual(std::string parameter, int v) { return Add(std::move(parameter), Condition::Mode::NotEqual, static_cast<float>(v)); }
        Transition& ExitTime(float normalized) {
            hasExitTime = true;
            exitTime = normalized;
            return *this;
        }
        Transition& Offset(float normalized) {
            offset = normalized;
            return *this;
        }

    private:
        Transition& Add(std::string parameter, Condition::Mode mode, float threshold) {
            conditions.push_back({std::move(parameter), mode, threshold});
            return *this;
        }
    };

    void AddFloat(std::string name, float defaultValue = 0.f);
    void AddInt(std::string name, int defaultValue = 0);
    void AddBool(std::string name, bool defaultValue = false);
    void AddTrigger(std::string name);

    // The first state added is the default state. Returns the state's index.
    int AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.f,
                 std::string speedParameter = {});
    void SetDefaultState(const std::string& name);

    // Transitions are tried in the order they were added, any-state ones first. The returned
    // reference stays valid as more are added. Unknown state names yield a transition that never fires.
    Transition& AddTransition(const std::string& from, const std::string& to);
    Transition& AddAnyStateTransition(const std::string& to);

    int FindState(const std::string& name) const;      // -1 when absent
    int FindParameter(const std::string& name) const;  // -1 when absent
    int defaultState() const { return m_defaultState; }
    const std::vector<State>& states() const { return m_states; }
    const std::vector<Parameter>& parameters() const { return m_parameters; }
    const std::deque<Transition>& transitions() const { return m_transitions; }

private:
    void AddParameter(Parameter parameter);

    std::vector<Parameter> m_parameters;
    std::vector<State> m_states;
    std::deque<Transition> m_transitions;
    int m_defaultState = 0;
};

}  // namespace engine
