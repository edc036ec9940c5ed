/*
 * Keeps the list of loaded scenes and replaces or extends it by running registered builders. Both
 * load paths end in DoLoad: LoadScene calls it at once or queues the name, and LoadSceneAsync
 * leaves an operation that ProcessPending carries out in a later frame. A LoadScene call made by a
 * builder or event handler during a load finds m_loadingDepth above zero and is queued, so it does
 * not interrupt the load in progress.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

SceneManager& SceneManager::Instance() {
    static SceneManager manager;
    return manager;
}

void SceneManager::Register(const std::string& name, Builder builder) { m_builders[name] = std::move(builder); }

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& s : m_scenes)
        if (s->name() == name) return s.get();
    return nullptr;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        Log::Error(Log::Str("scene '", name, "' is not registered"));
        return;
    }
    // A load asked for during a frame or while another scene is being built waits for that to end.
    if (Runtime::Instance().inFrame() || m_loadingDepth > 0)
        m_pending.emplace_back(name, mode);
    else
        DoLoad(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    if (!IsRegistered(name)) {
        Log::Error(Log::Str("scene '", name, "' is not registered"));
        // Reported as done so that a caller polling isDone does not wait forever; completed is not
        // invoked for it.
        op->m_done = true;
        op->m_progress = 1.f;
        return op;
    }
    op->m_scene = name;
    op->m_mode = mode;
    op->m_startFrame = Time::frameCount();
    m_async.push_back(op);
    return op;
}

void SceneManager::UnloadScene(const std::string& name) {
    for (auto it = m_scenes.begin(); it != m_scenes.end(); ++it) {
        if ((*it)->name() != name) continue;
        // The scene leaves m_scenes before its objects are destroyed, so their callbacks no longer
        // see it there, while this local pointer keeps it valid until sceneUnloaded has run.
        std::unique_ptr<Scene> scene = std::move(*it);
        m_scenes.erase(it);
        DestroySceneObjects(scene.get());
        if (m_active == scene.get()) m_active = m_scenes.empty() ? nullptr : m_scenes.front().get();
        sceneUnloaded.Invoke(scene.get());
        return;
    }
}

void SceneManager::DestroySceneObjects(Scene* scene) {
    std::vector<GameObject*> roots;
    for (GameObject* root : scene->GetRootGameObjects())
        if (Object::IsAlive(root->GetInstanceID())) roots.push_back(root);
    Runtime::Instance().DestroyImmediate(roots);
}

void SceneManager::DoLoad(const std::string& name, LoadSceneMode mode) {
    ++m_loadingDepth;
    if (mode == LoadSceneMode::Single) {
        // Emptying m_scenes first means that destroy callbacks and sceneUnloaded handlers see no
        // loaded or active scene, yet each old Scene lives until the block ends.
        std::vector<std::unique_ptr<Scene>> old;
        old.swap(m_scenes);
        m_active = nullptr;
        for (auto& s : old) {
            DestroySceneObjects(s.get());
            sceneUnloaded.Invoke(s.get());
        }
        // Roots created while no scene was active or being built go as well; m_persistent is left
        // out, which is how kept objects survive.
        DestroySceneObjects(&m_default);
    }
    m_scenes.push_back(std::make_unique<Scene>(name));
    Scene* scene = m_scenes.back().get();
    if (mode == LoadSceneMode::Single || !m_active) m_active = scene;
    {
        // The builder's new roots join this scene through CreationScene. The scope closes after
        // m_building is restored, so Awake and OnEnable calls it delivers run with the previous
        // creation scene.
        Scene* previous = m_building;
        m_building = scene;
        ConstructionScope scope;
        m_builders.at(name)(*scene);
        m_building = previous;
    }
    scene->m_loaded = true;
    Log::Info(Log::Str("scene '", name, "' loaded"));
    sceneLoaded.Invoke(scene, mode);
    --m_loadingDepth;
    // Loads its objects asked for while it was being built come now, outside a frame.
    if (m_loadingDepth == 0 && !Runtime::Instance().inFrame()) {
        while (!m_pending.empty()) {
            // Copied, not referenced, because the erase below destroys the queue entry.
            auto [next, nextMode] = m_pending.front();
            m_pending.erase(m_pending.begin());
            DoLoad(next, nextMode);
        }
    }
}

void SceneManager::ProcessPending() {
    std::vector<std::pair<std::string, LoadSceneMode>> pending;
    // Swapped out so that loads requested by these loads go into a fresh queue and do not disturb
    // this walk.
    pending.swap(m_pending);
    for (auto& [name, mode] : pending) DoLoad(name, mode);

    // A copy, since callbacks may start further async loads; it also keeps each operation alive if
    // the caller dropped it.
    std::vector<std::shared_ptr<AsyncOperation>> ops = m_async;
    for (auto& op : ops) {
        // An operation started in frame 10 is passed over until frame 11.
        if (Time::frameCount() <= op->m_startFrame) continue;
        op->m_progress = 0.9f;
        if (!op->allowSceneActivation) continue;
        std::erase(m_async, op);
        DoLoad(op->m_scene, op->m_mode);
        op->m_progress = 1.f;
        op->m_done = true;
        op->completed.Invoke(op.get());
    }
}

// Registered builders stay, so scenes can be loaded again afterwards.
void SceneManager::Clear() {
    m_scenes.clear();
    m_pending.clear();
    m_async.clear();
    m_active = nullptr;
    m_building = nullptr;
    m_loadingDepth = 0;
    sceneLoaded.Clear();
    sceneUnloaded.Clear();
}

}  // namespace engine
