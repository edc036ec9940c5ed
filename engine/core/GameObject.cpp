/*
 * Creates game objects, attaches components and keeps each object's active state in step with its
 * ancestors. New objects are handed to the Runtime, which owns them, so callers hold plain
 * pointers. SetActive and OnParentChanged both walk the subtree through Propagate, which reports
 * changes to the Runtime while a DeliveryScope is held.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

namespace engine {

GameObject::GameObject(std::string name) : m_transform(this) { SetName(std::move(name)); }

GameObject::~GameObject() {
    // Components go first: their destructors may still look at the transform.
    m_components.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* go = Runtime::Instance().Adopt(std::move(owned));
    // This scene stands until OnParentChanged finds a parent and copies the parent's scene over
    // it.
    go->m_scene = SceneManager::Instance().CreationScene();
    if (parent) {
        go->m_transform.SetParent(parent, false);
    }
    return go;
}

GameObject* GameObject::Find(const std::string& name) {
    // Scans the objects on each call; among duplicates, the first in the Runtime's order wins.
    for (GameObject* go : Runtime::Instance().AllObjects())
        if (go->activeInHierarchy() && !go->m_destroyPending && go->name() == name) return go;
    return nullptr;
}

Scene* GameObject::scene() const { return m_scene; }

bool GameObject::IsPendingDestroy(const Component* c) { return c->m_destroyPending || c->m_destroyed; }

bool GameObject::Attach(std::unique_ptr<Component> component, uint8_t frameCallbacks, const std::type_info& type) {
    Component* c = component.get();
    // The back pointer, type, callback bits and name are filled in before registration and
    // activation, so code run from there sees a complete component.
    c->m_type = &type;
    c->m_gameObject = this;
    c->m_frameCallbacks = frameCallbacks;
    c->SetName(name());
    m_components.push_back(std::move(component));
    m_transform.TouchStructure();
    Runtime& rt = Runtime::Instance();
    rt.RegisterComponent(c);
    // On an inactive object activation is skipped and the result is true; otherwise
    // ActivateComponent decides it.
    return !m_activeInHierarchy || rt.ActivateComponent(c);
}

namespace {
// Recomputes activeInHierarchy below `go` and delivers the notifications it implies.
void Propagate(GameObject* go, bool parentActive, Runtime& rt);
}  // namespace

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    const Transform* p = m_transform.parent();
    DeliveryScope delivering;  // the walk below must outlive what its callbacks destroy
    // A root has no parent to switch it off, so it counts as having an active one.
    Propagate(this, p ? p->gameObject()->activeInHierarchy() : true, Runtime::Instance());
}

void GameObject::OnParentChanged() {
    Runtime::Instance().UpdateRoot(this);
    const Transform* p = m_transform.parent();
    if (p) {
        // The whole subtree moves to the new parent's scene, using an explicit stack instead of
        // recursion. An object detached to the root keeps its scene.
        std::vector<GameObject*> stack{this};
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            go->m_scene = p->gameObject()->m_scene;
            for (Transform* t : go->m_transform.children()) stack.push_back(t->gameObject());
        }
    }
    DeliveryScope delivering;
    Propagate(this, p ? p->gameObject()->activeInHierarchy() : true, Runtime::Instance());
}

namespace {
void Propagate(GameObject* go, bool parentActive, Runtime& rt) {
    const bool now = go->activeSelf() && parentActive;
    // Unchanged objects get no notification. With the parent switched on, a child whose own flag
    // is off stays inactive, and so do its descendants.
    if (now != go->activeInHierarchy()) {
        rt.SetHierarchyActive(go, now);
    }
    const std::vector<Transform*> children = go->transform()->children();  // callbacks may reparent
    // Children are visited after their parent has changed, and receive its combined state rather
    // than its own flag.
    for (Transform* child : children) Propagate(child->gameObject(), now, rt);
}
}  // namespace

}  // namespace engine
