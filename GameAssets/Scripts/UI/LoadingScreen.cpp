/*
 * Runs one overlay that serves both as the boot splash and as the cover for later loads, reached
 * by static methods through s_singleton. ShowSplashScreen stamps the time and sets
 * m_splashScreenActivated; while that flag is set, Hide does nothing. HideSplashScreen starts the
 * EndSplash coroutine, which waits out the minimum time, fades both splash images, then clears the
 * flag and hides the object. After that, Show and Hide simply switch the whole object.
 */
#include "UI/LoadingScreen.h"

#include "ApplicationManager.h"
#include "UI/Spinner.h"
#include "UI/UIFactory.h"
#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game::UI {

namespace {
// Tweens only the alpha, reading the colour afresh on each step. SetTarget lets OnDestroy find and
// kill the tween by its image.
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

// Ignored during the splash, so a load that finishes early cannot cut it short.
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

// The coroutine runs on this component, so nothing is started while the object is inactive.
void LoadingScreen::HideSplashScreen() {
    if (s_singleton && s_singleton->gameObject()->activeInHierarchy()) s_singleton->StartCoroutine(s_singleton->EndSplash());
}

engine::Routine LoadingScreen::EndSplash() {
    // Without an initialized configuration the minimum is 0 and the wait ends at once. With a
    // duration of 3 and a splash shown at time 1, the loop yields each frame until time reaches 4,
    // and the fade comes on top of that.
    const float duration =
        ApplicationManager::isInitialized() ? static_cast<float>(ApplicationManager::config().application.splashScreenDuration) : 0.f;
    while (m_splashScreenApparitionTime + duration > engine::Time::time()) co_await engine::NextFrame{};
    // Deactivates the object directly rather than through Hide. The loader is switched on here, so
    // later loads show the wheel that the splash did without.
    auto finish = [this] {
        engine::Log::Info(engine::Log::Str("splash: hidden at ", engine::App::clock(), " s"));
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
    // Both fades last 0.2 s, so finish hangs on one of them and runs once.
    FadeOut(m_viewPortFront, 0.2f);
    FadeOut(m_viewPortBack, 0.2f).OnComplete(finish);
}

LoadingScreen* LoadingScreen::Create(int sortingOrder) {
    engine::Canvas* canvas = engine::Canvas::Create("LoadingScreen", sortingOrder);
    engine::RectTransform* root = canvas->rectTransform();
    UIFactory::Veil(root, engine::Color(0.11f, 0.13f, 0.32f, 1.f));
    // Where the splash picture has its logo, so the splash fades onto the same logo.
    engine::RectTransform* logo = UIFactory::Node("Logo", root, {0.5f, 0.5f}, {0.f, 240.f}, {900.f, 420.f});
    UIFactory::Picture(logo, "ui_logo")->preserveAspect = true;
    engine::RectTransform* loader = UIFactory::Node("Loader", root, {0.5f, 0.5f}, {0.f, -180.f}, {170.f, 170.f});
    UIFactory::Picture(loader, "ui_icon_wheel");
    loader->gameObject()->AddComponent<Spinner>();
    loader->gameObject()->SetActive(false);  // the end of the boot splash switches it on
    engine::RectTransform* message = UIFactory::Node("Message", root, {0.5f, 0.5f}, {0.f, -380.f}, {960.f, 120.f});
    engine::Text* text = UIFactory::Label(message, "", 50, engine::Color::white());
    text->resizeTextForBestFit = true;
    // The splash: the sky's colour behind the splash picture, which already holds the logo.
    engine::Image* back = UIFactory::Picture(UIFactory::Fill("SplashBack", root), "", engine::Color(0.31f, 0.72f, 0.94f, 1.f));
    engine::Image* front = UIFactory::Picture(UIFactory::Fill("SplashFront", root), "ui_splash");
    back->gameObject()->SetActive(false);
    front->gameObject()->SetActive(false);
    // The component sits on the canvas object, so switching its game object hides the veil, logo
    // and message together.
    auto* screen = canvas->gameObject()->AddComponent<LoadingScreen>();
    screen->m_loader = loader->gameObject();
    screen->m_loadingText = text;
    screen->m_viewPortBack = back;
    screen->m_viewPortFront = front;
    return screen;
}

}  // namespace Game::UI
