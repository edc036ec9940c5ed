/*
 * Builds an information popup from UIFactory parts and sets its title and message, each skipped
 * when its text object is absent. The OK button is stored in the inherited m_closeButton, the
 * field the base class ties to closing.
 */
#include "UI/Popups/InformationPopup.h"

#include "UI/UIFactory.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game::UI {

void InformationPopup::SetMessage(const std::string& value) {
    if (m_message) m_message->SetText(value);
}

void InformationPopup::SetTitle(const std::string& value) {
    if (m_title) m_title->SetText(value);
}

InformationPopup* InformationPopup::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UIFactory::Fill("InformationPopup", parent);
    UIFactory::Veil(root);
    engine::Text* title = nullptr;
    engine::RectTransform* frame = UIFactory::Frame(root, "Info", {880.f, 760.f}, &title);
    engine::RectTransform* body = UIFactory::Fill("Message", frame, 70.f);
    // Inside the 880 by 760 frame these insets leave 880 - 140 = 740 in width and 760 - 340 = 420
    // in height, with the larger gap below for the button.
    body->SetOffsetMin({70.f, 220.f});
    body->SetOffsetMax({-70.f, -120.f});
    engine::Text* message = UIFactory::Label(body, "", 46, UIFactory::kInk);
    message->resizeTextForBestFit = true;
    auto* popup = root->gameObject()->AddComponent<InformationPopup>();
    popup->m_title = title;
    popup->m_message = message;
    popup->m_closeButton = UIFactory::Button(frame, "Ok", "OK", UIFactory::ButtonStyle::Primary, {0.5f, 0.f},
                                             {0.f, 130.f}, {420.f, 170.f});
    root->gameObject()->SetActive(false);
    return popup;
}

}  // namespace Game::UI
