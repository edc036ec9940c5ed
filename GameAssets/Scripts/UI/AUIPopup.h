#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Game::UI {

class AUIManager;

// Base of the overlays shown above the current panel. Showing a popup raises the class-wide
// onPopupOpened (the manager makes it the active one); hiding it raises its onPopupClosed.
class AUIPopup : public engine::Component {
public:
    static inline engine::Event<AUIPopup*> onPopupOpened;
    engine::Event<AUIPopup*> onPopupClosed;
    AUIManager* UIManager = nullptr;  // set by the manager at registration

    void OnEnable() override;
    void OnDisable() override;
    // Whether the back action may close this popup.
    virtual bool IsClosable() { return false; }
    // OnClose, then hide.
    virtual void Close();
    virtual void OnClose() {}
    // Fills the popup with sample content after it was opened on its own (--panel, tests).
    virtual void ShowSample() {}
};

}  // namespace Game::UI
