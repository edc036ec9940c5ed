#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Sprite;
}

namespace Game::UI {

class PushButton;

// A settings switch drawn as a button: its icon and label tell whether the setting is on.
class UISettingsButton : public engine::Component {
public:
    // Set in the scene.
    std::shared_ptr<engine::Sprite> m_enabledImage;
    std::shared_ptr<engine::Sprite> m_disableImage;
    std::string m_enableTooltip;
    std::string m_disableTooltip;
    std::shared_ptr<engine::Sprite> m_onBackground;   // optional: the button's look while on
    std::shared_ptr<engine::Sprite> m_offBackground;  // and while off

    PushButton* m_button = nullptr;  // the button on the same object, found on creation

    void SetState(bool enabled);
    bool state() const { return m_enabled; }

    void Awake() override;

private:
    bool m_enabled = true;
};

}  // namespace Game::UI
