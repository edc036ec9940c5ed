/*
 * Drives the game frame and owns the objects and the component lists it walks. A new component is
 * registered, awakened, enabled and queued for its start, then called from a sorted list per frame
 * callback. Destruction is normally queued until the end of the frame or, outside a frame, until
 * the outermost delivery of callbacks ends, so a running loop does not lose the component it is
 * calling. Callback list slots are nulled rather than erased for the same reason, and a dirty flag
 * makes a later walk compact and re-sort them.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

Runtime& Runtime::Instance() {
    static Runtime runtime;
    return runtime;
}

GameObject* Runtime::Adopt(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    // The object must be in the map first, as UpdateRoot accepts only ids found there.
    m_objects.emplace(raw->GetInstanceID(), std::move(object));
    UpdateRoot(raw);
    return raw;
}

void Runtime::UpdateRoot(GameObject* object) {
    const uint64_t id = object->GetInstanceID();
    if (!object->transform()->parent() && m_objects.count(id))
        m_roots.emplace(id, object);
    else
        m_roots.erase(id);
}

std::vector<GameObject*> Runtime::RootObjects() const {
    std::vector<GameObject*> out;
    out.reserve(m_roots.size());
    for (const auto& [id, go] : m_roots) out.push_back(go);
    return out;
}

bool Runtime::IsAliveId(uint64_t id) const { return m_objects.count(id) != 0; }

const std::vector<GameObject*> Runtime::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(m_objects.size());
    for (const auto& [id, go] : m_objects) out.push_back(go.get());
    return out;
}

namespace {
constexpr uint8_t kListBits[3] = {Component::kUpdate, Component::kLateUpdate, Component::kFixedUpdate};
constexpr size_t kUpdateList = 0, kLateUpdateList = 1, kFixedUpdateList = 2;
}  // namespace

// Appends the component with the next sequence number, which breaks ties in execution order. A
// slot in a callback list and the same slot in its flags describe one component, so both must grow
// together.
void Runtime::RegisterComponent(Component* component) {
    component->m_sequence = ++m_nextSequence;
    m_components.push_back(component);
    for (size_t i = 0; i < m_frameLists.size(); ++i)
        if (component->m_frameCallbacks & kListBits[i]) {
            component->m_listIndex[i] = static_cast<uint32_t>(m_frameLists[i].size());
            m_frameLists[i].push_back(component);
            m_enabledFlags[i].push_back(component->m_enabledCalled ? 1 : 0);
        }
    m_componentsDirty = true;
}

void Runtime::MarkEnabled(Component* c, bool enabled) {
    for (size_t i = 0; i < m_frameLists.size(); ++i) {
        if (!(c->m_frameCallbacks & kListBits[i])) continue;
        const size_t at = c->m_listIndex[i];
        // The slot may have been nulled since the index was stored, so it is compared before its
        // flag is written.
        if (at < m_frameLists[i].size() && m_frameLists[i][at] == c) m_enabledFlags[i][at] = enabled ? 1 : 0;
    }
}

// Nulls the slots instead of erasing them, so a walk in progress keeps its indexes; EnsureSorted
// removes the gaps later.
void Runtime::ForgetFrameCallbacks(const Component* component) {
    for (size_t i = 0; i < m_frameLists.size(); ++i)
        if (component->m_frameCallbacks & kListBits[i])
            for (size_t j = 0; j < m_frameLists[i].size(); ++j)
                if (m_frameLists[i][j] == component) {
                    m_frameLists[i][j] = nullptr;
                    m_enabledFlags[i][j] = 0;
                }
}

namespace {
// Lower execution order comes first, then earlier registration: (order -10, sequence 9) precedes
// (0, 5), which precedes (0, 7).
bool RunsBefore(const Component* a, const Component* b) {
    const int oa = a->executionOrder();
    const int ob = b->executionOrder();
    return oa != ob ? oa < ob : a->sequence() < b->sequence();
}

// Removals keep the order, and new components are appended, so the list is a sorted run
// followed by the newcomers: only those are sorted, then merged in. The order is total (the
// sequence numbers differ), so this gives what a full sort would.
void SortAppended(std::vector<Component*>& list) {
    // The first element that breaks the order starts the tail: for keys 1 4 7 3 5, the tail 3 5 is
    // merged in to give 1 3 4 5 7.
    const auto tail = std::is_sorted_until(list.begin(), list.end(), RunsBefore);
    if (tail == list.end()) return;
    std::sort(tail, list.end(), RunsBefore);
    std::inplace_merge(list.begin(), tail, list.end(), RunsBefore);
}
}  // namespace

void Runtime::EnsureSorted() {
    if (!m_componentsDirty) return;
    std::erase_if(m_components, [](const Component* c) { return c->m_destroyed; });
    SortAppended(m_components);
    for (size_t i = 0; i < m_frameLists.size(); ++i) {
        auto& list = m_frameLists[i];
        std::erase_if(list, [](const Component* c) { return !c || c->m_destroyed; });
        SortAppended(list);
        // Compaction and sorting moved the components, so flags and stored indexes are rebuilt;
        // MarkEnabled depends on both.
        m_enabledFlags[i].resize(list.size());
        for (size_t j = 0; j < list.size(); ++j) {
            list[j]->m_listIndex[i] = static_cast<uint32_t>(j);
            m_enabledFlags[i][j] = list[j]->m_enabledCalled ? 1 : 0;
        }
    }
    m_componentsDirty = false;
}

void Runtime::EndDelivery() {
    if (--m_delivering == 0 && !m_inFrame) ProcessDestroyQueue();
}

// The request marks just the object it names, so the ancestors are searched too: destroying a
// parent also dooms the components of its children.
bool Runtime::DestroyScheduled(const Component* c) {
    if (c->m_destroyPending) return true;
    for (const Transform* t = c->transform(); t; t = t->parent())
        if (t->gameObject()->m_destroyPending) return true;
    return false;
}

// Brings a component as far as its state allows: Awake once, then OnEnable if it is enabled on an
// active object, then a place in the start queue. Returns false when the component is already
// destroyed or will be freed as this call ends.
bool Runtime::ActivateComponent(Component* c) {
    if (c->m_destroyed) return false;
    // During construction the callbacks are postponed to EndConstruction, and a component asked
    // for twice is queued once.
    if (m_constructionDepth > 0) {
        if (std::find(m_constructionQueue.begin(), m_constructionQueue.end(), c) == m_constructionQueue.end())
            m_constructionQueue.push_back(c);
        return true;
    }
    DeliveryScope delivering;
    if (!c->m_awoken) {
        c->m_awoken = true;
        c->Awake();
    }
    // Tested after Awake, which may itself disable, deactivate or destroy the component.
    if (c->m_enabled && !c->m_enabledCalled && c->m_gameObject->activeInHierarchy() && !DestroyScheduled(c)) {
        // Set before the callback, so a nested activation does not call OnEnable twice and a
        // disable from within it still gets its OnDisable.
        c->m_enabledCalled = true;
        MarkEnabled(c, true);
        c->OnEnable();
        if (!c->m_started) m_startQueue.push_back(c);
    }
    // Evaluated before `delivering` ends, which frees a destroyed component outside a frame.
    return !(m_delivering == 1 && !m_inFrame && DestroyScheduled(c));
}

// OnDisable answers an earlier OnEnable; clearing the flag first stops a nested call from
// repeating it.
void Runtime::DeactivateComponent(Component* c) {
    if (!c->m_enabledCalled) return;
    DeliveryScope delivering;
    c->m_enabledCalled = false;
    MarkEnabled(c, false);
    c->OnDisable();
}

void Runtime::SetHierarchyActive(GameObject* go, bool active) {
    DeliveryScope delivering;
    go->m_activeInHierarchy = active;
    // Copy: callbacks may add components.
    std::vector<Component*> comps;
    for (auto& c : go->m_components) comps.push_back(c.get());
    if (active) {
        for (Component* c : comps) ActivateComponent(c);
    } else {
        // Deactivation ends the object's routines, and activating it again does not restart them.
        m_routines.StopAllOn(go);
        for (Component* c : comps) DeactivateComponent(c);
    }
}

void Runtime::EndConstruction() {
    // Nested constructions leave delivery to the outermost one. An end at depth zero is ignored,
    // as can happen after Reset zeroes the depth.
    if (m_constructionDepth == 0 || --m_constructionDepth > 0) return;
    std::vector<Component*> queue;
    queue.swap(m_constructionQueue);
    DeliveryScope delivering;
    for (Component* c : queue)
        if (c->m_gameObject->activeInHierarchy()) ActivateComponent(c);
}

Runtime::HookId Runtime::AddHook(Phase phase, std::function<void()> hook, int order) {
    // The function is shared so that a running phase can keep it alive after RemoveHook drops the
    // entry.
    m_hooks.push_back({++m_nextHook, phase, order, std::make_shared<const std::function<void()>>(std::move(hook))});
    std::stable_sort(m_hooks.begin(), m_hooks.end(), [](const Hook& a, const Hook& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    return m_nextHook;
}

void Runtime::RemoveHook(HookId id) {
    std::erase_if(m_hooks, [&](const Hook& h) { return h.id == id; });
}

// Collects the phase's hooks before calling them, so hooks added or removed meanwhile affect the
// next run. Buffers are kept per nesting depth: a phase run from a hook at depth 0 fills buffer 1
// and leaves buffer 0 intact.
void Runtime::RunPhaseHooks(Phase phase) {
    if (m_dueHooks.size() <= m_hookDepth) m_dueHooks.resize(m_hookDepth + 1);
    auto& due = m_dueHooks[m_hookDepth];
    for (const Hook& h : m_hooks)
        if (h.phase == phase) due.push_back(h.fn);
    if (due.empty()) return;
    ++m_hookDepth;
    // Indexed: a nested phase may grow m_dueHooks and move this buffer.
    for (size_t i = 0; i < m_dueHooks[m_hookDepth - 1].size(); ++i) {
        const auto fn = m_dueHooks[m_hookDepth - 1][i];
        (*fn)();
    }
    --m_hookDepth;
    m_dueHooks[m_hookDepth].clear();
}

void Runtime::StartPending() {
    // Components disabled before their first frame are queued again when they are enabled.
    std::vector<Component*> queue;
    // Swapped out, so a component enabled by a Start below waits for the next call of this method.
    queue.swap(m_startQueue);
    std::stable_sort(queue.begin(), queue.end(), RunsBefore);
    for (Component* c : queue) {
        // A component disabled and re-enabled before its start is queued twice; the started flag
        // makes the second entry harmless.
        if (c->m_started || c->m_destroyed || c->m_destroyPending || !c->m_enabledCalled) continue;
        c->m_started = true;
        c->Start();
    }
}

void Runtime::RunComponents(size_t list, void (Component::*callback)()) {
    EnsureSorted();
    // The components listed when the walk begins: one added during it waits for the next walk
    // (it has not started yet anyway). Read by index, as additions may move the storage.
    const std::vector<Component*>& components = m_frameLists[list];
    const std::vector<uint8_t>& enabled = m_enabledFlags[list];
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        // The byte flag skips disabled components without touching their memory; the fuller check
        // below covers slots nulled and components marked during the walk.
        if (!enabled[i]) continue;
        Component* c = components[i];
        if (!c || c->m_destroyed || c->m_destroyPending || !c->m_started || !c->m_enabledCalled) continue;
        (c->*callback)();
    }
}

void Runtime::Frame(double realDelta) {
    m_inFrame = true;
    Time::BeginFrame(realDelta);
    RunPhaseHooks(Phase::EarlyUpdate);
    StartPending();
    const int steps = Time::TakeFixedSteps();
    for (int i = 0; i < steps; ++i) {
        Time::BeginFixedStep();
        RunComponents(kFixedUpdateList, &Component::FixedUpdate);
        RunPhaseHooks(Phase::FixedStep);
        m_routines.TickFixedUpdate();
        Time::EndFixedStep();
    }
    // The fixed steps may have enabled new components, which need their Start before the Update
    // walk below.
    StartPending();
    RunComponents(kUpdateList, &Component::Update);
    m_routines.TickUpdate();
    RunPhaseHooks(Phase::Update);
    RunComponents(kLateUpdateList, &Component::LateUpdate);
    RunPhaseHooks(Phase::LateUpdate);
    RunPhaseHooks(Phase::Render);
    m_routines.TickEndOfFrame();
    RunPhaseHooks(Phase::EndOfFrame);
    ProcessDestroyQueue();
    m_inFrame = false;
    // Scene changes run after the component walks, with the frame already closed; the pass after
    // them removes whatever is still queued.
    SceneManager::Instance().ProcessPending();
    ProcessDestroyQueue();
}

// Repeated requests are ignored. Outside a frame and any delivery the queue runs at once, so the
// object may be gone when this returns.
void Runtime::ScheduleDestroy(GameObject* object) {
    if (object->m_destroyPending) return;
    object->m_destroyPending = true;
    m_destroyObjects.push_back(object);
    if (!m_inFrame && m_delivering == 0) ProcessDestroyQueue();
}

void Runtime::ScheduleDestroy(Component* component) {
    if (component->m_destroyPending || component->m_destroyed) return;
    component->m_destroyPending = true;
    m_destroyComponents.push_back(component);
    if (!m_inFrame && m_delivering == 0) ProcessDestroyQueue();
}

// Bypasses the queue even inside a frame, so the caller's pointer is dangling afterwards.
void Runtime::DestroyImmediate(GameObject* object) {
    object->m_destroyPending = true;
    DestroySubtree(object);
}

void Runtime::DestroyImmediate(const std::vector<GameObject*>& objects) {
    for (GameObject* object : objects) object->m_destroyPending = true;
    DestroySubtrees(objects);
}

// Works in rounds until both queues stay empty, swapping them into local lists because callbacks
// may queue more. The early return also ends the recursion through EndDelivery, which calls this
// again when the scope closes outside a frame.
void Runtime::ProcessDestroyQueue() {
    if (m_destroyObjects.empty() && m_destroyComponents.empty()) return;
    DeliveryScope delivering;  // destroys asked for by OnDisable and OnDestroy join this loop
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
        std::vector<Component*> comps;
        comps.swap(m_destroyComponents);
        for (Component* c : comps) {
            if (c->m_destroyed) continue;
            DeactivateComponent(c);
            m_routines.StopAll(c);
            // OnDestroy answers Awake: a component that was not awakened gets neither.
            if (c->m_awoken) c->OnDestroy();
            c->m_destroyed = true;
            m_componentsDirty = true;
            std::erase_if(m_startQueue, [&](const Component* s) { return s == c; });
            std::erase(m_components, c);  // it is freed below: the callback lists must not keep it
            ForgetFrameCallbacks(c);
            // Read beforehand, since erasing the owning pointer frees the component.
            GameObject* owner = c->m_gameObject;
            std::erase_if(owner->m_components, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
            owner->m_transform.TouchStructure();
        }
        std::vector<GameObject*> objects;
        objects.swap(m_destroyObjects);
        for (GameObject* go : objects)
            if (IsAliveId(go->GetInstanceID())) DestroySubtree(go);
    }
}

namespace {
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* t : go->transform()->children()) CollectSubtree(t->gameObject(), out);
}
}  // namespace

void Runtime::DestroySubtree(GameObject* root) { DestroySubtrees({root}); }

// Tears the batch down in stages: OnDisable throughout, then OnDestroy throughout, then detaching,
// list cleanup and freeing. A callback can therefore still reach other objects of the batch.
void Runtime::DestroySubtrees(const std::vector<GameObject*>& roots) {
    DeliveryScope delivering;
    std::vector<GameObject*> nodes;
    for (GameObject* root : roots) CollectSubtree(root, nodes);
    std::unordered_set<const GameObject*> deadObjects(nodes.begin(), nodes.end());
    if (!m_routines.empty()) m_routines.StopAllOn(deadObjects);
    for (GameObject* go : nodes) {
        go->m_destroyPending = true;
        for (auto& c : go->m_components) DeactivateComponent(c.get());
    }
    for (GameObject* go : nodes)
        for (auto& c : go->m_components)
            if (c->m_awoken && !c->m_destroyed) {
                // Set before the callback, so a nested teardown does not call OnDestroy again.
                c->m_destroyed = true;
                c->OnDestroy();
            }
    for (GameObject* root : roots) root->m_transform.DetachRaw();
    // One pass over each list for the whole batch: tearing down a planet of thousands of
    // objects stays linear.
    std::unordered_set<const Component*> dead;
    for (GameObject* go : nodes)
        for (auto& c : go->m_components) {
            // Components that were not awakened were skipped above but are freed as well, so they
            // need the flag for the cleanup below.
            c->m_destroyed = true;
            dead.insert(c.get());
        }
    auto isDead = [&](const Component* c) { return dead.count(c) != 0; };
    std::erase_if(m_startQueue, isDead);
    std::erase_if(m_constructionQueue, isDead);
    // The component list and the callback lists hold only live components (a destroyed one
    // leaves them before it is freed), so the flag tells the dead apart without a lookup.
    const auto flagged = [](const Component* c) { return c && c->m_destroyed; };
    std::erase_if(m_components, flagged);
    for (size_t i = 0; i < m_frameLists.size(); ++i)
        for (size_t j = 0; j < m_frameLists[i].size(); ++j)
            if (flagged(m_frameLists[i][j])) {
                m_frameLists[i][j] = nullptr;
                m_enabledFlags[i][j] = 0;
            }
    m_componentsDirty = true;
    // Nodes were collected parents first, so the reverse walk frees children first: A, B, C go as
    // C, B, A.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        m_roots.erase((*it)->GetInstanceID());
        m_objects.erase((*it)->GetInstanceID());
    }
}

bool Runtime::Usable(const Component* c, bool includeInactive) {
    return !c->m_destroyed && !c->m_destroyPending && (includeInactive || c->m_gameObject->activeInHierarchy());
}

void Runtime::SendApplicationPause(bool paused) {
    DeliveryScope delivering;
    EnsureSorted();
    // Walks a copy, as callbacks may add components, and tests each one just before its call, so
    // changes made by earlier callbacks count. A disabled component on an active object is still
    // told.
    for (Component* c : std::vector<Component*>(m_components))
        if (Usable(c, false) && c->m_awoken) c->OnApplicationPause(paused);
}

void Runtime::SendApplicationFocus(bool focused) {
    DeliveryScope delivering;
    EnsureSorted();
    for (Component* c : std::vector<Component*>(m_components))
        if (Usable(c, false) && c->m_awoken) c->OnApplicationFocus(focused);
}

void Runtime::SendApplicationQuit() {
    DeliveryScope delivering;
    EnsureSorted();
    for (Component* c : std::vector<Component*>(m_components))
        if (Usable(c, false) && c->m_awoken) c->OnApplicationQuit();
}

// Returns the runtime to an empty state. Objects are torn down first, while routines, hooks and
// scenes still exist for their callbacks; the clears afterwards drop whatever those callbacks left
// behind. Hooks go too and must be added again.
void Runtime::Reset() {
    m_inFrame = false;
    m_constructionDepth = 0;
    m_constructionQueue.clear();
    std::vector<GameObject*> roots;
    for (auto& [id, go] : m_objects)
        if (!go->transform()->parent()) roots.push_back(go.get());
    DestroySubtrees(roots);
    ProcessDestroyQueue();
    m_objects.clear();
    m_roots.clear();
    m_components.clear();
    for (auto& list : m_frameLists) list.clear();
    for (auto& flags : m_enabledFlags) flags.clear();
    m_startQueue.clear();
    m_destroyObjects.clear();
    m_destroyComponents.clear();
    m_routines.Clear();
    m_hooks.clear();
    SceneManager::Instance().Clear();
    Time::Reset();
}

}  // namespace engine
