#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
class Image;
class GameObject;
}  // namespace engine

namespace Game::UI {

// The full-screen loading overlay with a message line. Created in the start-up scene, it
// survives every scene change, shows the boot splash for a minimum time, and covers scene loads.
class LoadingScreen : public engine::Component {
public:
    engine::GameObject* m_loader = nullptr;
    engine::Text* m_loadingText = nullptr;
    engine::Image* m_viewPortFront = nullptr;
    engine::Image* m_viewPortBack = nullptr;

    static LoadingScreen* singleton() { return s_singleton; }

    static void Show(const std::string& text);
    static void Hide();
    static void ShowSplashScreen();
    static void HideSplashScreen();
    static bool isSplashActive() { return s_singleton && s_singleton->m_splashScreenActivated; }

    // The loading screen over everything (its own canvas at `sortingOrder`): a veil, a busy
    // indicator, the message line and the two splash pictures, hidden.
    static LoadingScreen* Create(int sortingOrder = 1000);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine EndSplash();

    float m_splashScreenApparitionTime = 0.f;
    bool m_splashScreenActivated = false;
    static inline LoadingScreen* s_singleton = nullptr;
};

}  // namespace Game::UI
