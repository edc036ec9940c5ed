#pragma once
#include "engine/core/GameObject.h"

namespace engine {

// Delivery of pointer notifications to the components that implement them.
class ExecuteEvents {
public:
    // Calls `f` on every active and enabled component of `go` that implements I; true if any.
    template <class I, class F>
    static bool Execute(GameObject* go, F f) {
        if (!go) return false;
        bool any = false;
        // Copy: a handler may add or remove components.
        std::vector<Component*> comps;
        for (const auto& owned : go->components()) comps.push_back(owned.get());
        // A handler may destroy the object at once (outside a frame): its other components went with it.
        const uint64_t id = go->GetInstanceID();
        for (Component* c : comps) {
            if (!Object::IsAlive(id)) break;
            if (auto* i = dynamic_cast<I*>(c); i && c->isActiveAndEnabled()) {
                f(*i);
                any = true;
            }
        }
        return any;
    }
    template <class I>
    static bool CanHandle(const GameObject* go) {
        for (const auto& owned : go->components())
            if (dynamic_cast<I*>(owned.get()) && owned->isActiveAndEnabled()) return true;
        return false;
    }
    // The nearest object from `go` upwards that handles I, or null.
    template <class I>
    static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
            if (CanHandle<I>(t->gameObject())) return t->gameObject();
        return nullptr;
    }
    // Delivers to the nearest handler upwards; returns it (null when none).
    template <class I, class F>
    static GameObject* ExecuteHierarchy(GameObject* go, F f) {
        GameObject* handler = GetEventHandler<I>(go);
        Execute<I>(handler, f);
        return handler;
    }
};

}  // namespace engine
