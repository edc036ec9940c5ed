#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;

// The per-frame callbacks (Component::FrameCallback bits) that T's class defines; in Component.h.
template <typename T>
constexpr uint8_t FrameCallbacksOf();
// dynamic_cast<T*> of a component, remembering per dynamic type whether it can succeed; in
// Component.h.
template <typename T>
T* ComponentCast(Component* component);

// A node of the scene tree: a transform, a list of components, a tag, a layer and an active flag.
// Created through GameObject::Create and owned by the runtime; destroyed at the end of the frame.
class GameObject : public Object {
public:
    // Creates an active object under `parent` (or at the root of the active scene).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    static GameObject* Create(std::string name, GameObject* parent) {
        return Create(std::move(name), parent ? parent->transform() : nullptr);
    }
    static GameObject* Find(const std::string& name);  // first active object with that name

    ~GameObject() override;

    Transform* transform() { return &m_transform; }
    const Transform* transform() const { return &m_transform; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void SetLayer(int layer) {
        if (layer != m_layer) ++s_layerChanges;
        m_layer = layer;
    }
    // Counts layer changes of all objects, so the physics step re-reads layers only after one.
    static uint64_t layerChanges() { return s_layerChanges; }

    Scene* scene() const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        return Attach(std::move(owned), FrameCallbacksOf<T>(), typeid(T)) ? raw : nullptr;  // null: it destroyed itself in Awake
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (auto* t = ComponentCast<T>(c.get()); t && !IsPendingDestroy(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (auto* t = ComponentCast<T>(c.get()); t && !IsPendingDestroy(c.get())) out.push_back(t);
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (includeInactive || m_activeInHierarchy)
            if (T* t = GetComponent<T>()) return t;
        for (Transform* child : m_transform.children())
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (const auto& c : m_components)
            if (auto* t = ComponentCast<T>(c.get()); t && !IsPendingDestroy(c.get())) out.push_back(t);
        for (Transform* child : m_transform.children())
            child->gameObject()->GetComponentsInChildren(out, includeInactive);
    }
    template <typename T>
    T* GetComponentInParent() {
        for (Transform* t = &m_transform; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

private:
    friend class Runtime;
    friend class Transform;
    friend class Object;

    explicit GameObject(std::string name);
    bool Attach(std::unique_ptr<Component> component, uint8_t frameCallbacks, const std::type_info& type);
    void OnParentChanged();
    static bool IsPendingDestroy(const Component* c);

    static inline uint64_t s_layerChanges = 0;

    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    Scene* m_scene = nullptr;  // set on roots; children use their root's
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyPending = false;
};

}  // namespace engine
