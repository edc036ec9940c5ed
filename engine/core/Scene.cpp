/*
 * Collects a scene's root objects by filtering the runtime's parentless objects, so they come back
 * in creation order.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (GameObject* go : Runtime::Instance().RootObjects())
        if (go->scene() == this) roots.push_back(go);
    return roots;
}

}  // namespace engine
