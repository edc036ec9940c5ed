#include "UI/LoadingScreen.h"

#include "ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Game::UI {

namespace {
engine::Tween FadeOut(engine::Image* image, float duration) {
    return engine::Tween::To([image] { return image->color().a; },
                             [image](float a) { image->SetColor(image->color().WithAlpha(a)); }, 0.f, duration)
        .SetEase(engine::Ease::OutQuad)
        .SetTarget(image);
}

void SetActive(engine::Image* image, bool active) {
    if (image) image->gameObject()->SetActive(active);
}
}  // namespace

void LoadingScreen::Awake() {
    if (s_singleton && s_singleton != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    s_singleton = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    Hide();
}

void LoadingScreen::OnDestroy() {
    if (s_singleton != this) return;
    engine::TweenManager::Instance().KillByTarget(m_viewPortFront, false);
    engine::TweenManager::Instance().KillByTarget(m_viewPortBack, false);
    s_singleton = nullptr;
}

void LoadingScreen::Show(const std::string& text) {
    if (!s_singleton) {
        engine::Log::Error("LoadingScreen.Show: no loading screen in the scene");
        return;
    }
    s_singleton->gameObject()->SetActive(true);
    if (s_singleton->m_loadingText) s_singleton->m_loadingText->SetText(text);
}

void LoadingScreen::Hide() {
    if (!s_singleton || s_singleton->m_splashScreenActivated) return;
    s_singleton->gameObject()->SetActive(false);
}

void LoadingScreen::ShowSplashScreen() {
    LoadingScreen* s = s_singleton;
    if (!s) return;
    if (s->m_viewPortFront) s->m_viewPortFront->SetColor(engine::Color(1.f, 1.f, 1.f, 1.f));
    s->m_splashScreenApparitionTime = engine::Time::time();
    SetActive(s->m_viewPortFront, true);
    SetActive(s->m_viewPortBack, true);
    s->gameObject()->SetActive(true);
    s->m_splashScreenActivated = true;
}

void LoadingScreen::HideSplashScreen() {
    if (s_singleton && s_singleton->gameObject()->activeInHierarchy()) s_singleton->StartCoroutine(s_singleton->EndSplash());
}

engine::Routine LoadingScreen::EndSplash() {
    const float duration =
        ApplicationManager::isInitialized() ? static_cast<float>(ApplicationManager::config().application.splashScreenDuration) : 0.f;
    while (m_splashScreenApparitionTime + duration > engine::Time::time()) co_await engine::NextFrame{};
    auto finish = [this] {
        SetActive(m_viewPortFront, false);
        SetActive(m_viewPortBack, false);
        if (m_loader) m_loader->SetActive(true);
        m_splashScreenActivated = false;
        gameObject()->SetActive(false);
    };
    if (!m_viewPortFront || !m_viewPortBack) {
        finish();
        co_return;
    }
    FadeOut(m_viewPortFront, 0.2f);
    FadeOut(m_viewPortBack, 0.2f).OnComplete(finish);
}

}  // namespace Game::UI
