#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

// A behaviour attached to a GameObject. The runtime calls, in order: Awake (when the object is
// first active), OnEnable (each activation), Start (once, before the first Update), then every
// frame Update, timed routines, LateUpdate; FixedUpdate every physics step; OnDisable on each
// deactivation and OnDestroy once.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // The class the component was made as (null for one made outside AddComponent).
    const std::type_info* dynamicType() const { return m_type; }

    // A memo a subsystem may keep on the component about its class (0 until set), so that
    // per-frame walks need not cast again: the UI layout keeps which layout roles it plays.
    uint8_t classRoles() const { return m_classRoles; }
    void SetClassRoles(uint8_t roles) const { m_classRoles = roles; }

    // Order among components in the same callback: lower runs first (then creation order).
    virtual int executionOrder() const { return 0; }
    // Creation order among components, the tie-break of executionOrder.
    uint64_t sequence() const { return m_sequence; }

    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    template <typename T>
    T* GetComponent() const;

    // Lifecycle, overridden as needed.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // Physics notifications, dispatched after the step that produced them.
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}

    // Bits of the per-frame callbacks a component class defines; the runtime calls each only on
    // the components whose class overrides it.
    enum FrameCallback : uint8_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4, kAllFrameCallbacks = 7 };

private:
    friend class GameObject;
    friend class Runtime;

    GameObject* m_gameObject = nullptr;
    uint8_t m_frameCallbacks = kAllFrameCallbacks;
    const std::type_info* m_type = nullptr;
    uint64_t m_sequence = 0;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false;  // OnEnable delivered and not yet matched by OnDisable
    bool m_destroyPending = false;
    bool m_destroyed = false;
    mutable uint8_t m_classRoles = 0;
    uint32_t m_listIndex[3] = {0, 0, 0};  // its place in the runtime's per-frame callback lists
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
namespace detail {
// True unless T's lookup of the member finds Component's own: a class that redeclares it (even
// privately, or as an overload set the test cannot name) counts as defining it.
#define PLANETEE_DEFINES_FRAME_CALLBACK(Name)                                  \
    template <typename T>                                                      \
    constexpr bool Defines##Name() {                                           \
        if constexpr (requires { &T::Name; })                                  \
            return !std::is_same_v<decltype(&T::Name), void (Component::*)()>; \
        else                                                                   \
            return true;                                                       \
    }
PLANETEE_DEFINES_FRAME_CALLBACK(Update)
PLANETEE_DEFINES_FRAME_CALLBACK(LateUpdate)
PLANETEE_DEFINES_FRAME_CALLBACK(FixedUpdate)
#undef PLANETEE_DEFINES_FRAME_CALLBACK
}  // namespace detail

template <typename T>
constexpr uint8_t FrameCallbacksOf() {
    return static_cast<uint8_t>((detail::DefinesUpdate<T>() ? Component::kUpdate : 0) |
                                (detail::DefinesLateUpdate<T>() ? Component::kLateUpdate : 0) |
                                (detail::DefinesFixedUpdate<T>() ? Component::kFixedUpdate : 0));
}

template <typename T>
T* ComponentCast(Component* component) {
    if constexpr (std::is_same_v<T, Component>) {
        return component;
    } else {
        // A dynamic_cast walks the class chain comparing type names, and per-frame searches make
        // many. Within one class the T part sits at a fixed distance from the Component part, so
        // that distance (or that there is none) is worked out once per class and reused.
        const std::type_info* type = component ? component->dynamicType() : nullptr;
        if (!type) return dynamic_cast<T*>(component);
        // Runs of one class are common (a walk over many alike objects): the last answer is
        // kept beside the table. The engine's frame runs on one thread.
        constexpr std::ptrdiff_t kNotCastable = PTRDIFF_MIN;
        static std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
        static const std::type_info* lastType = nullptr;
        static std::ptrdiff_t lastOffset = kNotCastable;
        if (type != lastType) {
            auto [it, fresh] = offsets.try_emplace(type, kNotCastable);
            if (fresh) {
                if (T* t = dynamic_cast<T*>(component))
                    it->second = reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(component);
            }
            lastType = type;
            lastOffset = it->second;
        }
        if (lastOffset == kNotCastable) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + lastOffset);
    }
}

template <typename T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
}  // namespace engine
