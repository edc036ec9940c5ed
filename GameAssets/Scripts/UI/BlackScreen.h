#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace Game::UI {

// A full-screen black image that fades in and out, hiding the rebuilding of the world. One
// instance per scene that needs it (the main scene); a second one removes itself.
class BlackScreen : public engine::Component {
public:
    engine::Image* m_image = nullptr;
    engine::Event<> onShowComplete;  // callbacks of the pending fade-in

    static BlackScreen* singleton() { return s_singleton; }
    // Fades to black, then calls onComplete once.
    static void Show(float fadeTime, std::function<void()> onComplete);
    // Fades back to transparent and switches the image off.
    static void Hide(float fadeTime);

    // A black screen over everything (its own canvas at `sortingOrder`).
    static BlackScreen* Create(int sortingOrder = 900);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline BlackScreen* s_singleton = nullptr;
};

}  // namespace Game::UI
