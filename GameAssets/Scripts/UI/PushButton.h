#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"

namespace engine {
class CanvasGroup;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Game::UI {

// The game's one button: every press plays the click sound before the screen's handlers run.
// While pressable it may draw attention with a looping shine sweep and a looping bounce; while
// not, it shows its disabled overlay. It can fade itself out (Hide) and in (Show).
class PushButton : public engine::Button {
public:
    // Set in the scene; all optional.
    engine::Image* m_disableImage = nullptr;
    engine::Text* m_text = nullptr;
    engine::Image* m_icon = nullptr;
    bool m_isShining = false;
    engine::Image* m_shineImage = nullptr;
    float m_shinePauseDuration = 2.f;
    bool m_isBouncing = false;
    float m_bounceStartDelay = 0.5f;
    float m_bouncePauseDuration = 2.f;

    // The screen's click handlers (the base button's own notification drives OnClick).
    engine::Event<> onClick;
    engine::Event<bool> onInteractableChange;

    bool isInteractable() const { return interactable(); }
    // A change sets the flag and raises onInteractableChange; the same value does nothing.
    void SetIsInteractable(bool value);
    std::string text() const;
    void SetText(const std::string& value);
    std::shared_ptr<engine::Sprite> icon() const;
    void SetIcon(std::shared_ptr<engine::Sprite> sprite);

    void Hide(float fadeTime);
    void Show(float fadeTime);
    void Fade(float fadeValue, float time);

    void StartShining();
    void StopShining();
    void StartBouncing();
    void StopBouncing();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual void OnClick();

    engine::CanvasGroup* canvasGroup() const { return m_canvasGroup; }
    const engine::Sequence& shineSequence() const { return m_shineSequence; }
    const engine::Sequence& bounceSequence() const { return m_bounceSequence; }

protected:
    void DoStateTransition(SelectionState state, bool instant) override { Button::DoStateTransition(state, instant); }

private:
    void OnInteractableChange(bool value);
    void FadeGraphics(float alpha, float fadeTime, bool catchPointer);

    engine::CanvasGroup* m_canvasGroup = nullptr;
    engine::Sequence m_shineSequence;
    engine::Sequence m_bounceSequence;
};

}  // namespace Game::UI
