#include "engine/anim/AnimationEventReceiver.h"

namespace engine {

void AnimationEventReceiver::RegisterAnimationHook(std::string name, std::function<void()> hook) {
    m_hooks[std::move(name)] = std::move(hook);
}

void AnimationEventReceiver::UnregisterAnimationHook(const std::string& name) { m_hooks.erase(name); }

bool AnimationEventReceiver::InvokeAnimationHook(const std::string& name) {
    auto it = m_hooks.find(name);
    if (it == m_hooks.end() || !it->second) return false;
    // A copy, so a hook that re-registers or unregisters itself stays callable to the end.
    auto hook = it->second;
    hook();
    return true;
}

}  // namespace engine
