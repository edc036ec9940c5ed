/*
 * Connects a component to the runtime: enabling or disabling it delivers activation at once when
 * its object can receive it, and its routines are started and stopped through the runtime's
 * scheduler with the component as their owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return m_gameObject->transform(); }

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Before Awake, on an inactive object or after destruction, the flag alone changes and no
    // callback runs from here.
    if (!m_awoken || !m_gameObject->activeInHierarchy() || m_destroyed) return;
    if (enabled)
        Runtime::Instance().ActivateComponent(this);
    else
        Runtime::Instance().DeactivateComponent(this);
}

// Follows the delivered OnEnable, not the flag: an enabled component on an object that was never
// active still answers false.
bool Component::isActiveAndEnabled() const { return m_enabledCalled && !m_destroyed; }

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!m_gameObject->activeInHierarchy()) {
        Log::Warning(Log::Str("routine not started: '", m_gameObject->name(), "' is inactive"));
        return {};
    }
    return Runtime::Instance().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (handle) Runtime::Instance().routines().Stop(handle.id);
}

void Component::StopAllCoroutines() { Runtime::Instance().routines().StopAll(this); }

}  // namespace engine
