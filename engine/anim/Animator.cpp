/*
 * Plays the states of a shared controller on a game object: it keeps the current state, its time
 * and the parameter values, and poses the object from the state's clip. While enabled, an Update
 * hook calls Step, which takes at most one transition, advances the time, fires the events passed
 * and then samples the pose. Event hooks may call back into the animator, so every state entry
 * raises a serial number that Step and Dispatch compare to notice a switch under way. Curve paths
 * are resolved at the first sample after an entry, not at the entry itself.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// A frame longer than this many passes of a looping clip fires only this many passes of events.
constexpr double kMaxPassesPerStep = 1000.0;
}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    m_controller = std::move(controller);
    Rebind();
}

// Starts over: parameters return to their defaults, pending triggers included, and the default
// state is entered at time 0. Without a controller or states, m_state stays -1, which the other
// methods read as nothing playing.
void Animator::Rebind() {
    ResetValues();
    m_state = -1;
    if (!m_controller || m_controller->states().empty()) return;
    EnterState(m_controller->defaultState(), 0.f);
}

void Animator::ResetValues() {
    m_values.clear();
    if (!m_controller) return;
    // One value per parameter in the controller's order, so an index from FindParameter is valid
    // for both lists.
    for (const auto& p : m_controller->parameters()) m_values.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
}

// Gives -1 for an unknown name and also for a type mismatch, such as SetBool on a trigger. Setters
// then do nothing and getters return false or 0.
int Animator::ParameterIndex(const std::string& name, Type type) const {
    const int index = m_controller ? m_controller->FindParameter(name) : -1;
    if (index < 0 || m_controller->parameters()[static_cast<size_t>(index)].type != type) {
        ReportOnce("parameter " + name, Log::Str("animator on '", gameObject() ? gameObject()->name() : "", "': no parameter '", name, "' of that type"));
        return -1;
    }
    return index;
}

// The flag stays up until a transition that names the trigger is taken, ResetTrigger clears it or
// the values are reset, so it can be set well before it is used.
void Animator::SetTrigger(const std::string& name) {
    if (int i = ParameterIndex(name, Type::Trigger); i >= 0) m_values[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(const std::string& name) {
    if (int i = ParameterIndex(name, Type::Trigger); i >= 0) m_values[static_cast<size_t>(i)].b = false;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (int i = ParameterIndex(name, Type::Bool); i >= 0) m_values[static_cast<size_t>(i)].b = value;
}

bool Animator::GetBool(const std::string& name) const {
    const int i = ParameterIndex(name, Type::Bool);
    return i >= 0 && m_values[static_cast<size_t>(i)].b;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (int i = ParameterIndex(name, Type::Float); i >= 0) m_values[static_cast<size_t>(i)].f = value;
}

float Animator::GetFloat(const std::string& name) const {
    const int i = ParameterIndex(name, Type::Float);
    return i >= 0 ? m_values[static_cast<size_t>(i)].f : 0.f;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (int i = ParameterIndex(name, Type::Int); i >= 0) m_values[static_cast<size_t>(i)].i = value;
}

int Animator::GetInteger(const std::string& name) const {
    const int i = ParameterIndex(name, Type::Int);
    return i >= 0 ? m_values[static_cast<size_t>(i)].i : 0;
}

// Enters the state at once, even if it is already playing, which restarts it. An unknown name
// leaves the current state running.
void Animator::Play(const std::string& state, float normalizedTime) {
    const int index = m_controller ? m_controller->FindState(state) : -1;
    if (index < 0) {
        ReportOnce("state " + state, Log::Str("animator: no state '", state, "'"));
        return;
    }
    EnterState(index, normalizedTime);
}

Animator::StateInfo Animator::GetCurrentState() const {
    StateInfo info;
    if (m_state < 0) return info;
    info.name = m_controller->states()[static_cast<size_t>(m_state)].name;
    info.normalizedTime = normalizedTime();
    info.length = static_cast<float>(StateLength());
    info.loop = clip() && clip()->loop();
    return info;
}

// Counts passes and is not wrapped: 2.5 s into a looping clip of 1 s gives 2.5.
float Animator::normalizedTime() const {
    return m_state < 0 ? 0.f : static_cast<float>(m_time / StateLength());
}

const AnimationClip* Animator::clip() const {
    return m_state < 0 ? nullptr : m_controller->states()[static_cast<size_t>(m_state)].clip.get();
}

double Animator::StateLength() const {
    const AnimationClip* c = clip();
    // An empty state (or an empty clip) lasts one second, so exit times still mean something.
    return c && c->length() > 0.f ? c->length() : 1.0;
}

// Needs a current state. The three factors multiply, and a missing speed parameter counts as 1. A
// negative product runs time backwards, and FireEvents skips such steps.
float Animator::StateSpeed() const {
    const auto& state = m_controller->states()[static_cast<size_t>(m_state)];
    float multiplier = 1.f;
    if (!state.speedParameter.empty()) {
        const int i = ParameterIndex(state.speedParameter, Type::Float);
        if (i >= 0) multiplier = m_values[static_cast<size_t>(i)].f;
    }
    return speed * state.speed * multiplier;
}

void Animator::EnterState(int index, float normalizedOffset) {
    m_state = index;
    // The offset is a fraction of the new state's length, so m_state must be set first: 0.25 in a
    // clip of 2 s starts at 0.5 s. Negative offsets start at 0.
    m_time = std::max(0.f, normalizedOffset) * StateLength();
    m_includeStart = true;
    ++m_entrySerial;
    // Paths resolve at the first pose, so builders may add the children after the controller.
    m_bound = false;
}

void Animator::Bind() {
    m_targets.clear();
    m_targetIds.clear();
    const AnimationClip* c = clip();
    if (!c || !gameObject()) return;
    Transform* root = gameObject()->transform();
    for (const auto& curve : c->curves()) {
        Transform* t = curve.path.empty() ? root : root->Find(curve.path);
        if (!t) ReportOnce("path " + curve.path, Log::Str("animator on '", gameObject()->name(), "': no child '", curve.path, "'"));
        // Unresolved paths still take a slot, because Sample pairs targets with curves by index.
        m_targets.push_back(t ? t->gameObject() : nullptr);
        m_targetIds.push_back(t ? t->gameObject()->GetInstanceID() : 0);
    }
}

void Animator::Step(float deltaTime) {
    if (m_state < 0) return;
    // Transitions come before the time moves, so a state entered here already advances by this
    // frame's delta.
    TryTransitions();
    // Read after the transition, so a difference further down can only come from an event hook.
    const uint64_t serial = m_entrySerial;
    const double from = m_time;
    m_time += static_cast<double>(deltaTime) * StateSpeed();
    FireEvents(from, m_time);
    m_includeStart = false;
    // If a hook switched the state, the pose is left to the next step.
    if (serial == m_entrySerial) Sample();
}

bool Animator::TryTransitions() {
    const auto& transitions = m_controller->transitions();
    // Transitions from any state (from is -1) are tried before those of the current state. Within
    // each group the controller's order decides, and the first that holds wins.
    for (const bool anyState : {true, false}) {
        for (const auto& t : transitions) {
            if (anyState ? t.from != -1 : t.from != m_state) continue;
            if (t.to < 0 || (anyState && t.to == m_state && !t.canTransitionToSelf)) continue;
            if (!Holds(t)) continue;
            Consume(t);
            EnterState(t.to, t.offset);
            return true;
        }
    }
    return false;
}

bool Animator::Holds(const AnimatorController::Transition& transition) const {
    // Without this, all_of over no conditions would be true and the transition would fire at once.
    if (transition.conditions.empty() && !transition.hasExitTime) return false;
    // Compared with the unwrapped time, so an exit time of 0.9 keeps holding in later passes, and
    // 2.5 waits for the middle of the third.
    if (transition.hasExitTime && normalizedTime() < transition.exitTime) return false;
    return std::all_of(transition.conditions.begin(), transition.conditions.end(),
                       [this](const auto& c) { return Holds(c); });
}

bool Animator::Holds(const AnimatorController::Condition& condition) const {
    using Mode = AnimatorController::Condition::Mode;
    const int index = m_controller->FindParameter(condition.parameter);
    if (index < 0) return false;
    const Type type = m_controller->parameters()[static_cast<size_t>(index)].type;
    const Value& v = m_values[static_cast<size_t>(index)];
    const float number = type == Type::Int ? static_cast<float>(v.i) : v.f;
    switch (condition.mode) {
        case Mode::If: return (type == Type::Bool || type == Type::Trigger) && v.b;
        case Mode::IfNot: return (type == Type::Bool || type == Type::Trigger) && !v.b;
        case Mode::Greater: return (type == Type::Float || type == Type::Int) && number > condition.threshold;
        case Mode::Less: return (type == Type::Float || type == Type::Int) && number < condition.threshold;
        // The threshold is cut to a whole number here, so 2.7 equals 2, whereas Greater and Less
        // compare with the fraction kept.
        case Mode::Equals: return type == Type::Int && v.i == static_cast<int>(condition.threshold);
        case Mode::NotEqual: return type == Type::Int && v.i != static_cast<int>(condition.threshold);
    }
    return false;
}

// Clears only the triggers named by the transition taken; others stay set for a later one. Bools
// and numbers keep their values.
void Animator::Consume(const AnimatorController::Transition& transition) {
    for (const auto& c : transition.conditions) {
        const int index = m_controller->FindParameter(c.parameter);
        if (index >= 0 && m_controller->parameters()[static_cast<size_t>(index)].type == Type::Trigger)
            m_values[static_cast<size_t>(index)].b = false;
    }
}

void Animator::FireEvents(double from, double to) {
    const AnimationClip* c = clip();
    if (!c || c->events().empty() || to < from) return;
    // The start of the interval is left out and its end included, so an event exactly on a frame
    // boundary does not fire in two successive steps. m_includeStart lets in an event lying right
    // at the entry time.
    auto due = [&](double at) { return (at > from || (m_includeStart && at == from)) && at <= to; };
    const double length = c->length();
    if (!c->loop() || length <= 0.0) {
        for (const auto& e : c->events())
            if (due(e.time) && !Dispatch(e.name)) return;
        return;
    }
    // Event times are laid out pass by pass on the unwrapped time. With a length of 1 and an event
    // at 0.25, a step from 0.9 to 2.3 checks passes 0 to 2 and fires at 1.25 and 2.25.
    const double first = std::max(0.0, std::floor(from / length));
    const double last = std::min(std::floor(to / length), first + kMaxPassesPerStep);
    for (double pass = first; pass <= last; ++pass)
        for (const auto& e : c->events())
            if (due(pass * length + e.time) && !Dispatch(e.name)) return;
}

bool Animator::Dispatch(const std::string& name) {
    const uint64_t serial = m_entrySerial;
    bool received = false;
    // The compound assignment does not short-circuit, so each receiver is called even after one
    // has taken the event.
    for (AnimationEventReceiver* receiver : gameObject()->GetComponents<AnimationEventReceiver>())
        received |= receiver->InvokeAnimationHook(name);
    if (!received)
        ReportOnce("event " + name, Log::Str("animator on '", gameObject()->name(), "': no hook for event '", name, "'"));
    // A hook may switch the state (Play, a new controller) or turn the animator off: the rest of
    // the old pass no longer applies.
    return serial == m_entrySerial && isActiveAndEnabled();
}

void Animator::Sample() {
    if (!m_bound) Bind();
    m_bound = true;
    const AnimationClip* c = clip();
    if (!c || m_targets.empty()) return;
    // Children can be destroyed after binding. The check goes by the stored instance id, so the
    // old pointer is not followed.
    for (size_t i = 0; i < m_targets.size(); ++i)
        if (m_targets[i] && !Object::IsAlive(m_targetIds[i])) m_targets[i] = nullptr;
    c->Sample(static_cast<float>(m_time), m_targets);
}

void Animator::ReportOnce(const std::string& key, const std::string& message) const {
    // insert reports true only for a new key, which keeps a fault that recurs each frame to one
    // warning. The word in front of the key separates a state from a parameter of the same name.
    if (m_reported.insert(key).second) Log::Warning(message);
}

void Animator::OnEnable() {
    // The first enable does not rebind, so a state chosen before it survives. Later ones restart
    // the controller unless the state is to be kept.
    if (m_wasDisabled && !keepAnimatorStateOnDisable) Rebind();
    if (!m_hooked) {
        // The callback captures this, so OnDisable has to remove it; m_hooked prevents adding a
        // second one, which would advance time twice per frame.
        m_hook = Runtime::Instance().AddHook(Phase::Update, [this] {
            if (isActiveAndEnabled())
                Step(updateMode == UpdateMode::Normal ? Time::deltaTime() : Time::unscaledDeltaTime());
        });
        m_hooked = true;
    }
}

void Animator::OnDisable() {
    if (m_hooked) Runtime::Instance().RemoveHook(m_hook);
    m_hooked = false;
    m_wasDisabled = true;
}

}  // namespace engine
