/*
 * Adds sound, attention loops, a disabled overlay and fades to the engine button. The base
 * button's click leads to OnClick, which plays the sound and then raises this class's own onClick.
 * SetIsInteractable raises onInteractableChange, whose handler here pauses or restarts the loops
 * and toggles the overlay; OnEnable runs the same handler to bring the looks in line with the
 * flag. The loops are built on first use, then paused and restarted until OnDestroy kills them.
 */
#include "UI/PushButton.h"

#include "UI/UISounds.h"
#include "engine/core/GameObject.h"
#include "engine/math/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

namespace Game::UI {

namespace {
float RectWidth(const engine::Component* c) {
    const auto* rect = c->gameObject()->GetComponent<engine::RectTransform>();
    return rect ? rect->rect().width : 0.f;
}
}  // namespace

void PushButton::Awake() {
    Button::Awake();
    // Button::onClick is named in full because this class's onClick hides it; subscribing to the
    // wrong one would make OnClick call itself.
    Button::onClick.Add(this, &PushButton::OnClick);
    onInteractableChange.Add(this, &PushButton::OnInteractableChange);
    m_canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
}

void PushButton::OnEnable() {
    OnInteractableChange(isInteractable());
    Button::OnEnable();
}

// A button made unpressable through SetIsInteractable had its loops paused at that moment.
void PushButton::OnDisable() {
    if (isInteractable()) {
        if (m_isShining) StopShining();
        if (m_isBouncing) StopBouncing();
    }
    Button::OnDisable();
}

void PushButton::OnDestroy() {
    Button::onClick.Remove(this, &PushButton::OnClick);
    onInteractableChange.Remove(this, &PushButton::OnInteractableChange);
    m_shineSequence.Kill();
    m_bounceSequence.Kill();
    Button::OnDestroy();
}

void PushButton::OnClick() {
    UISounds::PlayClickSound();
    if (onClick.HasHandlers()) onClick.Invoke();
}

void PushButton::SetIsInteractable(bool value) {
    if (value == interactable()) return;
    // The flag is set first, so handlers that read isInteractable see the new value.
    SetInteractable(value);
    onInteractableChange.Invoke(value);
}

std::string PushButton::text() const { return m_text ? m_text->text() : std::string(); }

void PushButton::SetText(const std::string& value) {
    if (m_text) m_text->SetText(value);
}

std::shared_ptr<engine::Sprite> PushButton::icon() const { return m_icon ? m_icon->sprite() : nullptr; }

void PushButton::SetIcon(std::shared_ptr<engine::Sprite> sprite) {
    if (m_icon) m_icon->SetSprite(std::move(sprite));
}

// m_isShining and m_isBouncing are wishes that stay set while the button is disabled, which is how
// the loops come back later.
void PushButton::OnInteractableChange(bool value) {
    if (value) {
        if (m_isShining) StartShining();
        if (m_isBouncing) StartBouncing();
    } else {
        if (m_isShining) StopShining();
        if (m_isBouncing) StopBouncing();
    }
    if (m_disableImage) m_disableImage->gameObject()->SetActive(!value);
}

void PushButton::StartShining() {
    if (!m_shineImage) return;
    StopShining();
    // An existing sequence is replayed with the endX measured when it was built.
    if (m_shineSequence.IsActive()) {
        m_shineSequence.Restart();
        return;
    }
    engine::Transform* glint = m_shineImage->transform();
    const uint64_t id = m_shineImage->gameObject()->GetInstanceID();
    // A glint at x -250, 100 wide, on a 400 wide button ends at -250 + 100 + 400 = 250.
    const float endX = glint->localPosition().x + RectWidth(m_shineImage) + RectWidth(this);
    // Both lambdas check the glint's id on each call, since it can be destroyed before the tween.
    engine::Tween sweep = engine::Tween::To(
        [glint, id] { return engine::Object::IsAlive(id) ? glint->localPosition().x : 0.f; },
        [glint, id](float x) {
            if (!engine::Object::IsAlive(id)) return;
            engine::Vector3 p = glint->localPosition();
            glint->SetLocalPosition({x, p.y, p.z});
        },
        endX, 2.f);
    sweep.SetEase(engine::Ease::InOutQuad);
    m_shineSequence = engine::Sequence::Create();
    // With the default pause, each endless round is 2 s of sweep and 2 s of rest.
    m_shineSequence.Append(sweep).AppendInterval(m_shinePauseDuration).SetLoops(-1, engine::Sequence::LoopType::Restart);
}

void PushButton::StopShining() { m_shineSequence.Pause(); }

void PushButton::StartBouncing() {
    StopBouncing();
    if (m_bounceSequence.IsActive()) {
        m_bounceSequence.Restart(true);
        return;
    }
    engine::Transform* self = transform();
    const uint64_t id = gameObject()->GetInstanceID();
    engine::Tween punch = engine::Tween::Punch(
        [self, id] { return engine::Object::IsAlive(id) ? self->localScale() : engine::Vector3{1.f, 1.f, 1.f}; },
        [self, id](engine::Vector3 s) {
            if (engine::Object::IsAlive(id)) self->SetLocalScale(s);
        },
        engine::Vector3{0.1f, 0.1f, 0.1f}, 0.4f, 10, 0.6f);
    m_bounceSequence = engine::Sequence::Create();
    m_bounceSequence.Append(punch)
        .AppendInterval(m_bouncePauseDuration)
        .SetDelay(m_bounceStartDelay)
        .SetLoops(-1, engine::Sequence::LoopType::Restart);
}

void PushButton::StopBouncing() {
    m_bounceSequence.Pause();
    // A pause in mid-punch would otherwise leave the button at a changed size.
    transform()->SetLocalScale({1.f, 1.f, 1.f});
}

void PushButton::FadeGraphics(float alpha, float fadeTime, bool catchPointer) {
    engine::TweenManager& tweens = engine::TweenManager::Instance();
    for (engine::Graphic* g : {static_cast<engine::Graphic*>(image()), static_cast<engine::Graphic*>(m_text),
                               static_cast<engine::Graphic*>(m_icon)}) {
        if (!g) continue;
        // Ends any earlier fade of this graphic, so two tweens do not fight over one alpha.
        tweens.KillByTarget(g, true);
        engine::UITweens::Fade(g, alpha, fadeTime).SetEase(engine::Ease::InSine);
    }
    // The overlay's raycastTarget changes when its fade ends, whereas targetGraphic's changes at
    // once.
    if (engine::Image* overlay = m_disableImage) {
        tweens.KillByTarget(overlay, true);
        const uint64_t id = overlay->GetInstanceID();
        engine::UITweens::Fade(overlay, alpha, fadeTime).SetEase(engine::Ease::InSine).OnComplete([overlay, id, catchPointer] {
            if (engine::Object::IsAlive(id)) overlay->raycastTarget = catchPointer;
        });
    }
    if (targetGraphic) targetGraphic->raycastTarget = catchPointer;
}

// Made unpressable first; if it already was, no event is raised but the fade still runs.
void PushButton::Hide(float fadeTime) {
    SetIsInteractable(false);
    FadeGraphics(0.f, fadeTime, false);
}

void PushButton::Show(float fadeTime) {
    SetIsInteractable(true);
    FadeGraphics(1.f, fadeTime, true);
}

// Works on the canvas group only, leaving the interactable flag alone; without a group found in
// Awake it does nothing.
void PushButton::Fade(float fadeValue, float time) {
    if (!m_canvasGroup) return;
    engine::TweenManager::Instance().KillByTarget(m_canvasGroup);
    engine::UITweens::Fade(m_canvasGroup, fadeValue, time);
}

}  // namespace Game::UI
