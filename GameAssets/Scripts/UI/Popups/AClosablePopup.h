#pragma once
#include <cstdint>

#include "UI/AUIPopup.h"
#include "engine/core/Event.h"

namespace Game::UI {

class PushButton;

// A popup that the back action and its optional close button may close. onClosed is one-shot:
// it fires at the next closing and is then emptied.
class AClosablePopup : public AUIPopup {
public:
    PushButton* m_closeButton = nullptr;  // optional, set in the scene
    engine::Event<> onClosed;

    PushButton* closeButton() const { return m_closeButton; }

    void Awake() override;
    void OnDestroy() override;
    bool IsClosable() override { return true; }
    virtual void OnCloseButtonPressed() { Close(); }
    void OnClose() override;

protected:
    // Binds a button's click to a handler of this popup, undone by Unbind.
    template <class T>
    static uint64_t Bind(PushButton* button, T* self, void (T::*handler)());
    template <class T>
    static void Unbind(PushButton* button, uint64_t boundId, T* self, void (T::*handler)());

private:
    uint64_t m_closeButtonId = 0;
};

}  // namespace Game::UI

#include "UI/PushButton.h"

namespace Game::UI {
template <class T>
uint64_t AClosablePopup::Bind(PushButton* button, T* self, void (T::*handler)()) {
    if (!button) return 0;
    button->onClick.Add(self, handler);
    return button->GetInstanceID();
}
template <class T>
void AClosablePopup::Unbind(PushButton* button, uint64_t boundId, T* self, void (T::*handler)()) {
    // The button may have gone first when the scene is torn down.
    if (button && boundId && engine::Object::IsAlive(boundId)) button->onClick.Remove(self, handler);
}
}  // namespace Game::UI
