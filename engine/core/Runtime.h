#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

class Component;

// Points of the frame where engine services (input, physics, animation, tweens, rendering)
// plug in. In order: EarlyUpdate, FixedStep (per physics step, after FixedUpdate), Update
// (after components' Update and routines), LateUpdate, Render, EndOfFrame.
enum class Phase { EarlyUpdate, FixedStep, Update, LateUpdate, Render, EndOfFrame };

// Owns every GameObject and runs the frame: starts, updates, physics steps, routines, deferred
// destruction and scene loads.
class Runtime {
public:
    static Runtime& Instance();

    void Frame(double realDelta);
    bool inFrame() const { return m_inFrame; }

    using HookId = unsigned long;
    HookId AddHook(Phase phase, std::function<void()> hook, int order = 0);
    void RemoveHook(HookId id);

    // While a construction scope is open, Awake and OnEnable wait, so builders can set fields
    // first; closing the outermost scope delivers them in creation order.
    void BeginConstruction() { ++m_constructionDepth; }
    void EndConstruction();

    RoutineScheduler& routines() { return m_routines; }

    // Outside a frame a destroy completes at once, but not while lifecycle callbacks are being
    // delivered: the component that asked (or one the caller still walks over) is on the call
    // stack. Its destruction waits until the outermost delivery returns.
    void BeginDelivery() { ++m_delivering; }
    void EndDelivery();

    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

    // Destroys every object (OnDisable/OnDestroy delivered), clears hooks and routines.
    void Reset();

    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : m_components)
            if (auto* t = ComponentCast<T>(c); t && Usable(c, includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : m_components)
            if (auto* t = ComponentCast<T>(c); t && Usable(c, includeInactive)) out.push_back(t);
        return out;
    }
    const std::vector<GameObject*> AllObjects() const;
    // The objects without a parent, in creation order.
    std::vector<GameObject*> RootObjects() const;
    size_t objectCount() const { return m_objects.size(); }

    // Used by GameObject, Component and SceneManager.
    GameObject* Adopt(std::unique_ptr<GameObject> object);
    void UpdateRoot(GameObject* object);  // after its parent changed
    void RegisterComponent(Component* component);
    void ScheduleDestroy(GameObject* object);
    void ScheduleDestroy(Component* component);
    void DestroyImmediate(GameObject* object);
    // Destroys the trees as one batch (a scene unload): every OnDisable, then every OnDestroy, before
    // any of them is freed, so a callback may still reach another tree of the batch.
    void DestroyImmediate(const std::vector<GameObject*>& objects);
    void SetHierarchyActive(GameObject* object, bool active);
    // Awake if due, then OnEnable. False when the component destroyed itself (or its object) in
    // them and is freed on return.
    bool ActivateComponent(Component* component);
    void DeactivateComponent(Component* component);
    bool constructing() const { return m_constructionDepth > 0; }
    bool IsAliveId(uint64_t id) const;

private:
    static bool Usable(const Component* c, bool includeInactive);
    void RunPhaseHooks(Phase phase);
    void StartPending();
    void RunComponents(size_t list, void (Component::*callback)());
    void ForgetFrameCallbacks(const Component* component);
    void ProcessDestroyQueue();
    void DestroySubtree(GameObject* object);
    void DestroySubtrees(const std::vector<GameObject*>& roots);
    void EnsureSorted();
    void MarkEnabled(Component* c, bool enabled);
    static bool DestroyScheduled(const Component* c);

    std::map<uint64_t, std::unique_ptr<GameObject>> m_objects;
    std::map<uint64_t, GameObject*> m_roots;
    std::vector<Component*> m_components;
    // Per frame callback (Update, LateUpdate, FixedUpdate), the components whose class defines
    // it, in the order of m_components. A destroyed entry turns null until the next sort, so a
    // walk over a list never sees it shift.
    std::array<std::vector<Component*>, 3> m_frameLists;
    // Beside each list, whether its component has had OnEnable (and no OnDisable since): the
    // walk skips the disabled ones without reaching into them.
    std::array<std::vector<uint8_t>, 3> m_enabledFlags;
    bool m_componentsDirty = false;
    std::vector<Component*> m_constructionQueue;
    std::vector<Component*> m_startQueue;
    int m_constructionDepth = 0;
    int m_delivering = 0;
    std::vector<GameObject*> m_destroyObjects;
    std::vector<Component*> m_destroyComponents;
    struct Hook {
        HookId id;
        Phase phase;
        int order;
        std::shared_ptr<const std::function<void()>> fn;
    };
    std::vector<Hook> m_hooks;
    // The hooks due in a phase, taken before any runs (hooks may add or remove hooks); one
    // buffer per nesting depth so the walk allocates nothing.
    std::vector<std::vector<std::shared_ptr<const std::function<void()>>>> m_dueHooks;
    size_t m_hookDepth = 0;
    HookId m_nextHook = 0;
    RoutineScheduler m_routines;
    uint64_t m_nextSequence = 0;
    bool m_inFrame = false;
};

// RAII form of Begin/EndDelivery.
struct DeliveryScope {
    DeliveryScope() { Runtime::Instance().BeginDelivery(); }
    ~DeliveryScope() { Runtime::Instance().EndDelivery(); }
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;
};

// RAII form of Begin/EndConstruction.
struct ConstructionScope {
    ConstructionScope() { Runtime::Instance().BeginConstruction(); }
    ~ConstructionScope() { Runtime::Instance().EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

}  // namespace engine
