/*
 * Builds up the controller's lists of parameters, states and transitions. Names are resolved to
 * indices by linear search at the moment of each call, so a state has to be added before a
 * transition or the default state can name it. Entries are appended or overwritten in place and
 * none is removed, so an index once handed out stays valid.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

namespace engine {

// A known name is overwritten in its slot, type and defaults included, so adding a parameter again
// neither duplicates it nor shifts the others.
void AnimatorController::AddParameter(Parameter parameter) {
    const int existing = FindParameter(parameter.name);
    if (existing >= 0) {
        m_parameters[static_cast<size_t>(existing)] = std::move(parameter);
    } else {
        m_parameters.push_back(std::move(parameter));
    }
}

void AnimatorController::AddFloat(std::string name, float defaultValue) {
    AddParameter({std::move(name), Parameter::Type::Float, defaultValue, 0, false});
}

void AnimatorController::AddInt(std::string name, int defaultValue) {
    AddParameter({std::move(name), Parameter::Type::Int, 0.f, defaultValue, false});
}

void AnimatorController::AddBool(std::string name, bool defaultValue) {
    AddParameter({std::move(name), Parameter::Type::Bool, 0.f, 0, defaultValue});
}

void AnimatorController::AddTrigger(std::string name) {
    AddParameter({std::move(name), Parameter::Type::Trigger, 0.f, 0, false});
}

int AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed,
                                 std::string speedParameter) {
    m_states.push_back({std::move(name), std::move(clip), speed, std::move(speedParameter)});
    return static_cast<int>(m_states.size()) - 1;
}

void AnimatorController::SetDefaultState(const std::string& name) {
    // An unknown name leaves the earlier choice in place.
    if (const int index = FindState(name); index >= 0) m_defaultState = index;
}

AnimatorController::Transition& AnimatorController::AddTransition(const std::string& from, const std::string& to) {
    Transition t;
    const int source = FindState(from);
    // An unknown source must not turn into an any-state transition: -2 matches no state.
    t.from = source >= 0 ? source : -2;
    t.to = FindState(to);
    // A deque's push_back leaves references to its elements valid, which callers rely on while
    // they chain conditions onto the result; a vector could move them.
    m_transitions.push_back(std::move(t));
    return m_transitions.back();
}

AnimatorController::Transition& AnimatorController::AddAnyStateTransition(const std::string& to) {
    Transition t;
    t.from = -1;
    t.to = FindState(to);
    m_transitions.push_back(std::move(t));
    return m_transitions.back();
}

// With duplicate names the first one added wins.
int AnimatorController::FindState(const std::string& name) const {
    auto it = std::find_if(m_states.begin(), m_states.end(), [&](const State& s) { return s.name == name; });
    return it == m_states.end() ? -1 : static_cast<int>(it - m_states.begin());
}

int AnimatorController::FindParameter(const std::string& name) const {
    auto it = std::find_if(m_parameters.begin(), m_parameters.end(), [&](const Parameter& p) { return p.name == name; });
    return it == m_parameters.end() ? -1 : static_cast<int>(it - m_parameters.begin());
}

}  // namespace engine
