#pragma once
#include <string>

#include "UI/AUIPopup.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace Game::UI {

// The busy overlay with a message shown while a rewarded video loads. It never becomes the
// active popup: whatever popup asked for the video stays open under it.
class ProcessingPopup : public AUIPopup {
public:
    engine::Text* m_message = nullptr;
    engine::GameObject* m_processIndicator = nullptr;

    void SetMessage(const std::string& value);

    // The game's processing popup, hidden, under `parent` (a full-screen UI object).
    static ProcessingPopup* Create(engine::RectTransform* parent);
};

}  // namespace Game::UI
