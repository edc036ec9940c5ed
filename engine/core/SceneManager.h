#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

// The progress of a background scene load. It completes in a later frame; with
// `allowSceneActivation` false it holds at 0.9 until allowed.
class AsyncOperation {
public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    bool allowSceneActivation = true;
    Event<AsyncOperation*> completed;

private:
    friend class SceneManager;
    float m_progress = 0.f;
    bool m_done = false;
    long m_startFrame = 0;
    std::string m_scene;
    LoadSceneMode m_mode = LoadSceneMode::Single;
};

// Scenes are registered by name with a builder that creates their objects. Loading in Single
// mode destroys every object of the loaded scenes except those kept with DontDestroyOnLoad.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static SceneManager& Instance();

    void Register(const std::string& name, Builder builder);
    bool IsRegistered(const std::string& name) const { return m_builders.count(name) != 0; }

    // Outside a frame the load happens at once; inside a frame, at the end of it.
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    void UnloadScene(const std::string& name);

    Scene* GetActiveScene() const { return m_active; }
    Scene* GetSceneByName(const std::string& name) const;
    Scene* dontDestroyOnLoadScene() { return &m_persistent; }
    // The scene new root objects join: the one being built, else the active one.
    Scene* CreationScene() { return m_building ? m_building : (m_active ? m_active : &m_default); }
    int sceneCount() const { return static_cast<int>(m_scenes.size()); }

    Event<Scene*, LoadSceneMode> sceneLoaded;
    Event<Scene*> sceneUnloaded;

    // Called by the runtime at the end of every frame.
    void ProcessPending();
    void Clear();

private:
    void DoLoad(const std::string& name, LoadSceneMode mode);
    void DestroySceneObjects(Scene* scene);

    std::map<std::string, Builder> m_builders;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    Scene* m_active = nullptr;
    Scene* m_building = nullptr;
    int m_loadingDepth = 0;
    Scene m_persistent{"DontDestroyOnLoad"};
    Scene m_default{"Untitled"};
    std::vector<std::pair<std::string, LoadSceneMode>> m_pending;
    std::vector<std::shared_ptr<AsyncOperation>> m_async;
};

}  // namespace engine
