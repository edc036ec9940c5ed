#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Game::UI {
class AUIManager;
}

namespace Game::Scene {

// Base of every scene's controller. At creation it registers with the application shell; a scene
// started on its own (no shell yet) loads the start-up scene instead, so the game always boots
// through it.
class ASceneManager : public engine::Component {
public:
    enum class Scene { MainScene = 0, MainSceneEffects = 1, InitScene = 2, LoadingScene = 3 };
    static const char* SceneName(Scene scene);

    UI::AUIManager* m_UIManager = nullptr;
    static inline engine::Event<> onSceneReady;

    virtual UI::AUIManager* ui() const { return m_UIManager; }
    void Awake() override;
    void Start() override {}
    virtual void OnQuit() {}

    static void SetSceneReady() { onSceneReady.Invoke(); }
};

}  // namespace Game::Scene
