/*
 * Builds the consent panel from code and turns a press of its accept button into an onGDPRAnswered
 * event. Create lays out the object tree, stores the button on the component and returns the panel
 * hidden; Start then hooks the button and OnDestroy unhooks it. The caller has to subscribe to the
 * event and show the panel.
 */
#include "Scene/InitScene/UI/Panels/GDPRPanel.h"

#include "UI/PushButton.h"
#include "UI/UIFactory.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game::InitScene::UI {

using Game::UI::UIFactory;

void GDPRPanel::Start() {
    if (m_acceptButton) m_acceptButton->onClick.Add(this, &GDPRPanel::OnAcceptButtonPressed);
    // Kept so that OnDestroy can ask whether the button still exists without touching a pointer
    // that may dangle; 0 means nothing was bound.
    m_boundButtonId = m_acceptButton ? m_acceptButton->GetInstanceID() : 0;
}

void GDPRPanel::OnDestroy() {
    // The button may have gone first when the scene is torn down.
    if (m_acceptButton && m_boundButtonId && engine::Object::IsAlive(m_boundButtonId))
        m_acceptButton->onClick.Remove(this, &GDPRPanel::OnAcceptButtonPressed);
}

void GDPRPanel::OnAcceptButtonPressed() {
    // The answer sent from here is true; the panel has no control for refusing.
    if (onGDPRAnswered.HasHandlers()) onGDPRAnswered.Invoke(true);
}

GDPRPanel* GDPRPanel::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UIFactory::Fill("GDPRPanel", parent);
    UIFactory::Veil(root);
    engine::RectTransform* frame = UIFactory::Frame(root, "Your privacy", {920.f, 1120.f});
    engine::RectTransform* body = UIFactory::Fill("Text", frame);
    // The 300 units at the bottom keep the text clear of the button, which hangs from the frame's
    // lower edge.
    body->SetOffsetMin({80.f, 300.f});
    body->SetOffsetMax({-80.f, -140.f});
    engine::Text* text = UIFactory::Label(
        body,
        "Planetee is free to play thanks to optional video ads.\n\n"
        "To show them, our ad partners may use an identifier of this device to pick ads that suit you "
        "and to count how often they are seen.\n\n"
        "You can read how we care for your data in <color=#4A5BD9>Settings > Privacy</color> at any time.",
        44, UIFactory::kInk, engine::TextAnchor::UpperCenter);
    text->lineSpacing = 1.15f;
    text->resizeTextForBestFit = true;
    // The component is added before its button exists, so m_acceptButton must be filled in below
    // before Start runs.
    auto* panel = root->gameObject()->AddComponent<GDPRPanel>();
    panel->m_acceptButton = UIFactory::Button(frame, "Accept", "Accept", UIFactory::ButtonStyle::Primary, {0.5f, 0.f},
                                              {0.f, 150.f}, {560.f, 180.f}, "ui_icon_check");
    root->gameObject()->SetActive(false);
    return panel;
}

}  // namespace Game::InitScene::UI
