/*
 * Builds the golden ball notice as a tree of UI nodes, from the back to the front: the veil, the
 * frame, then the picture, the texts and the button inside the frame.
 */
#include "Scene/MainScene/UI/Popup/GoldenBallPopup.h"

#include "UI/PushButton.h"
#include "UI/UIFactory.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game::Scene::MainScene::UI {

using Game::UI::UIFactory;

GoldenBallPopup* GoldenBallPopup::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UIFactory::Fill("GoldenBallPopup", parent);
    // Inactive before the component is added, so the popup receives its close button while the
    // screen is still hidden.
    root->gameObject()->SetActive(false);
    auto* popup = root->gameObject()->AddComponent<GoldenBallPopup>();
    UIFactory::Veil(root);
    engine::RectTransform* frame = UIFactory::Frame(root, "A gift for you!", {880.f, 1060.f});
    engine::RectTransform* ball = UIFactory::Node("GoldenBall", frame, {0.5f, 0.5f}, {0.f, 150.f}, {420.f, 420.f});
    UIFactory::Picture(ball, "ui_golden_ball")->raycastTarget = false;
    engine::RectTransform* title = UIFactory::Node("Title", frame, {0.5f, 0.5f}, {0.f, -115.f}, {760.f, 90.f});
    UIFactory::Label(title, "Golden ball", 64, UIFactory::kInk);
    engine::RectTransform* text = UIFactory::Node("Text", frame, {0.5f, 0.5f}, {0.f, -215.f}, {760.f, 110.f});
    engine::Text* label = UIFactory::Label(text, "Your next drive earns <color=#E08A10>x3 coins</color>!", 46, UIFactory::kInkSoft);
    label->resizeTextForBestFit = true;
    // The only button goes into m_closeButton, a field inherited from AClosablePopup, so this
    // class needs no click handler of its own.
    popup->m_closeButton = UIFactory::Button(frame, "Close", "Great!", UIFactory::ButtonStyle::Primary, {0.5f, 0.f},
                                             {0.f, 160.f}, {520.f, 170.f}, "ui_icon_check");
    return popup;
}

}  // namespace Game::Scene::MainScene::UI
