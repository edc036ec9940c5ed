#pragma once
#include <cstdint>
#include <typeinfo>

#include "engine/core/Component.h"

namespace Game::UI {

class AUIManager;
class PushButton;

// Base of the full-screen screens. The UI manager registers a panel under its class and shows
// and hides its object; the optional back button runs the back action.
class AUIPanel : public engine::Component {
public:
    PushButton* m_backButton = nullptr;  // optional, set in the scene
    AUIManager* UIManager = nullptr;      // set by the manager at registration

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override {}
    virtual void OnBackButtonPressed();
    // The registration key: the panel's own class.
    virtual const std::type_info& GetType() const { return typeid(*this); }
    // Whether the back action may leave this panel.
    virtual bool OnBackAction() { return true; }
    // Fills the panel with sample content after it was opened on its own (--panel, tests).
    virtual void ShowSample() {}
    // A panel that only stands for a place in the navigation; the round report leaves it out.
    virtual bool IsPlaceholder() const { return false; }

private:
    uint64_t m_boundButtonId = 0;
};

}  // namespace Game::UI
