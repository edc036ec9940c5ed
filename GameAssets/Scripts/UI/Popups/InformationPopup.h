#pragma once
#include <string>

#include "UI/Popups/AClosablePopup.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace Game::UI {

// A closable popup with a title and a message.
class InformationPopup : public AClosablePopup {
public:
    engine::Text* m_message = nullptr;
    engine::Text* m_title = nullptr;

    void SetMessage(const std::string& value);
    void SetTitle(const std::string& value);

    // The game's information popup, hidden, under `parent` (a full-screen UI object).
    static InformationPopup* Create(engine::RectTransform* parent);
};

}  // namespace Game::UI
