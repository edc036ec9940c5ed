/*
 * Gives each object a unique id and keeps the set of ids now alive, which the constructor and
 * destructor maintain and IsAlive consults. Destroy requests are queued with the runtime, so the
 * object stays alive until that is carried out.
 */
#include "engine/core/Object.h"

#include <unordered_set>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

namespace engine {

namespace {
uint64_t g_nextId = 0;
std::unordered_set<uint64_t>& LiveIds() {
    static std::unordered_set<uint64_t> ids;
    return ids;
}
}  // namespace

// Ids start at 1, so 0 never names a live object.
Object::Object() : m_id(++g_nextId) { LiveIds().insert(m_id); }
Object::~Object() { LiveIds().erase(m_id); }

void Object::Destroy(GameObject* object) {
    if (object) Runtime::Instance().ScheduleDestroy(object);
}

void Object::Destroy(Component* component) {
    if (component) Runtime::Instance().ScheduleDestroy(component);
}

void Object::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Works from the root, so passing a child moves its entire tree to the persistent scene.
    GameObject* root = object->transform()->root()->gameObject();
    Scene* persistent = SceneManager::Instance().dontDestroyOnLoadScene();
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        go->m_scene = persistent;
        for (Transform* t : go->transform()->children()) stack.push_back(t->gameObject());
    }
}

bool Object::IsAlive(uint64_t id) { return LiveIds().count(id) != 0; }

}  // namespace engine
