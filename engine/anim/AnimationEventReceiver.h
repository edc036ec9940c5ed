#pragma once
#include <functional>
#include <map>
#include <string>

namespace engine {

// Mixed into a component to receive animation events: the component registers a hook per event
// name (usually in its constructor or Awake), and the object's Animator calls it when a playing
// clip passes an event of that name:
//
//   class Golfer : public engine::Component, public engine::AnimationEventReceiver {
//       Golfer() { RegisterAnimationHook("Shoot", [this] { Shoot(); }); }
//   };
//
// Every receiver on the animated object that has the hook gets the call, enabled or not.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;

    // Registering a name again replaces its hook.
    void RegisterAnimationHook(std::string name, std::function<void()> hook);
    void UnregisterAnimationHook(const std::string& name);
    // Calls the hook; false when this receiver has none of that name.
    bool InvokeAnimationHook(const std::string& name);

private:
    std::map<std::string, std::function<void()>> m_hooks;
};

}  // namespace engine
