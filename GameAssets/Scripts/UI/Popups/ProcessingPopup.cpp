/*
 * Builds a hidden overlay with a spinning wheel and a message line, and lets callers change that
 * message. It has no button, and IsClosable stays false as inherited, so the back action may not
 * close it; the code that shows it must also hide it.
 */
#include "UI/Popups/ProcessingPopup.h"

#include "UI/Spinner.h"
#include "UI/UIFactory.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game::UI {

void ProcessingPopup::SetMessage(const std::string& value) {
    if (m_message) m_message->SetText(value);
}

ProcessingPopup* ProcessingPopup::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UIFactory::Fill("ProcessingPopup", parent);
    UIFactory::Veil(root, engine::Color(0.05f, 0.06f, 0.16f, 0.75f));
    engine::RectTransform* card = UIFactory::Node("Card", root, {0.5f, 0.5f}, {0.f, 0.f}, {640.f, 460.f});
    UIFactory::Picture(card, "ui_panel");
    // Anchored to the card's top edge: 150 down in a 460 high card is 310 up, against 110 for the
    // message.
    engine::RectTransform* indicator = UIFactory::Node("Indicator", card, {0.5f, 1.f}, {0.f, -150.f}, {150.f, 150.f});
    UIFactory::Picture(indicator, "ui_icon_wheel");
    indicator->gameObject()->AddComponent<Spinner>();
    engine::RectTransform* text = UIFactory::Node("Message", card, {0.5f, 0.f}, {0.f, 110.f}, {560.f, 140.f});
    auto* popup = root->gameObject()->AddComponent<ProcessingPopup>();
    popup->m_message = UIFactory::Label(text, "", 44, UIFactory::kInk);
    popup->m_message->resizeTextForBestFit = true;
    popup->m_processIndicator = indicator->gameObject();
    root->gameObject()->SetActive(false);
    return popup;
}

}  // namespace Game::UI
