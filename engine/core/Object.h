#pragma once
#include <cstdint>
#include <string>

namespace engine {

class GameObject;
class Component;

// Base of everything that lives in a scene: a name and a unique id. Destruction is deferred to
// the end of the frame; `IsAlive` tells whether an id still names a live object.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    uint64_t GetInstanceID() const { return m_id; }

    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    static void DontDestroyOnLoad(GameObject* object);
    static bool IsAlive(uint64_t id);

private:
    std::string m_name;
    uint64_t m_id;
};

}  // namespace engine
