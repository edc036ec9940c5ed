/*
 * Fades one full-screen image between transparent and black for static callers, who reach it
 * through the singleton set in Awake. Start finds the image, makes it transparent and switches it
 * off, and Show and Hide only log an error without an image. Show collects callbacks in
 * onShowComplete and fires them once the image is fully black; Hide switches the image off when
 * its fade ends.
 */
#include "UI/BlackScreen.h"

#include "UI/UIFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

namespace Game::UI {

void BlackScreen::Awake() {
    if (s_singleton && s_singleton != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    s_singleton = this;
}

void BlackScreen::Start() {
    m_image = gameObject()->GetComponentInChildren<engine::Image>(true);
    if (!m_image) return;
    m_image->SetColor(engine::Color(0.f, 0.f, 0.f, 0.f));
    m_image->gameObject()->SetActive(false);
}

// A duplicate leaves here without touching the survivor's singleton. The owner kills the image's
// tweens because their callbacks hold raw pointers.
void BlackScreen::OnDestroy() {
    if (s_singleton != this) return;
    if (m_image) engine::TweenManager::Instance().KillByTarget(m_image);
    s_singleton = nullptr;
}

void BlackScreen::Show(float fadeTime, std::function<void()> onComplete) {
    BlackScreen* s = s_singleton;
    if (!s || !s->m_image) {
        engine::Log::Error("BlackScreen.Show: no black screen in the scene");
        return;
    }
    // Added to the list, so a second Show during a fade keeps the first caller's callback.
    if (onComplete) s->onShowComplete.Add(std::move(onComplete));
    s->m_image->gameObject()->SetActive(true);
    engine::UITweens::Fade(s->m_image, 1.f, fadeTime).OnComplete([s] {
        s->onShowComplete.Invoke();
        s->onShowComplete.Clear();
    });
}

void BlackScreen::Hide(float fadeTime) {
    BlackScreen* s = s_singleton;
    if (!s || !s->m_image) {
        engine::Log::Error("BlackScreen.Hide: no black screen in the scene");
        return;
    }
    engine::Image* image = s->m_image;
    engine::UITweens::Fade(image, 0.f, fadeTime).OnComplete([image] { image->gameObject()->SetActive(false); });
}

BlackScreen* BlackScreen::Create(int sortingOrder) {
    engine::Canvas* canvas = engine::Canvas::Create("BlackScreen", sortingOrder);
    UIFactory::Picture(UIFactory::Fill("Black", canvas->rectTransform()), "", engine::Color::black());
    return canvas->gameObject()->AddComponent<BlackScreen>();
}

}  // namespace Game::UI
