#pragma once
#include <functional>
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Game::Helpers {

// A named recipe that creates a ready object (with its components and children) under a parent:
// what the planets, decorations and effects instantiate. An empty template creates nothing.
class ObjectTemplate {
public:
    using Factory = std::function<engine::GameObject*(engine::Transform* parent)>;

    ObjectTemplate() = default;
    ObjectTemplate(std::string name, Factory factory) : m_name(std::move(name)), m_factory(std::move(factory)) {}

    explicit operator bool() const { return static_cast<bool>(m_factory); }
    const std::string& name() const { return m_name; }
    // Builds inside a construction scope, so Awake sees the fields the factory sets.
    engine::GameObject* Instantiate(engine::Transform* parent) const;

private:
    std::string m_name;
    Factory m_factory;
};

}  // namespace Game::Helpers
