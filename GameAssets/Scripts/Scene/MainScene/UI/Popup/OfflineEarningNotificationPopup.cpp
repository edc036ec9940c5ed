/*
 * Asks the player whether to turn on the offline earnings reminder, and saves the setting only
 * when the answer is yes. Awake adds a closing handler to the decline button and OnDestroy removes
 * it through the stored id. Accepting runs the base class handling first and then closes the popup
 * itself, while declining closes through CloseAfterDecline.
 */
#include "Scene/MainScene/UI/Popup/OfflineEarningNotificationPopup.h"

#include "ApplicationManager.h"
#include "GameDatas.h"
#include "UI/PushButton.h"
#include "UI/UIFactory.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game::Scene::MainScene::UI {

using Game::UI::UIFactory;

// The base class Awake runs first, so its own setup comes before the extra handler on the decline
// button.
void OfflineEarningNotificationPopup::Awake() {
    AConfirmPopup::Awake();
    m_declineCloseId = Bind(m_declineButton, this, &OfflineEarningNotificationPopup::CloseAfterDecline);
}

void OfflineEarningNotificationPopup::OnDestroy() {
    Unbind(m_declineButton, m_declineCloseId, this, &OfflineEarningNotificationPopup::CloseAfterDecline);
    AConfirmPopup::OnDestroy();
}

void OfflineEarningNotificationPopup::OnAcceptButtonPressed() {
    GameDatas& datas = ApplicationManager::datas();
    // The setting is stored and saved before the base class handles the acceptance, so code that
    // runs in response already reads the reminder as on.
    datas.SetEnableOENotifications(true);
    datas.SaveDatas();
    AConfirmPopup::OnAcceptButtonPressed();
    // An accepted question is not declined by the closing that follows.
    onDecline.Clear();
    Close();
}

OfflineEarningNotificationPopup* OfflineEarningNotificationPopup::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UIFactory::Fill("OfflineEarningNotificationPopup", parent);
    UIFactory::Veil(root);
    engine::RectTransform* frame = UIFactory::Frame(root, "Stay in the loop", {900.f, 900.f});
    auto* popup = root->gameObject()->AddComponent<OfflineEarningNotificationPopup>();
    engine::RectTransform* bell = UIFactory::Node("Icon", frame, {0.5f, 1.f}, {0.f, -230.f}, {170.f, 170.f});
    UIFactory::Picture(bell, "ui_icon_bell")->preserveAspect = true;
    engine::RectTransform* body = UIFactory::Node("Text", frame, {0.5f, 0.5f}, {0.f, 50.f}, {760.f, 200.f});
    UIFactory::Label(body, "Get a reminder when your coins pile up while you are away?", 46, UIFactory::kInk)
        ->resizeTextForBestFit = true;
    popup->m_acceptButton = UIFactory::Button(frame, "Accept", "Yes, remind me", UIFactory::ButtonStyle::Primary,
                                              {0.5f, 0.f}, {0.f, 300.f}, {600.f, 170.f}, "ui_icon_check");
    popup->m_declineButton = UIFactory::Button(frame, "Decline", "No thanks", UIFactory::ButtonStyle::Secondary,
                                               {0.5f, 0.f}, {0.f, 120.f}, {480.f, 140.f});
    popup->m_closeButton = UIFactory::Button(frame, "Close", "", UIFactory::ButtonStyle::Round, {1.f, 1.f},
                                             {-40.f, -20.f}, {140.f, 140.f}, "ui_icon_close");
    // The popup is built in full and then hidden; the caller receives it inactive and has to
    // activate it to ask the question.
    root->gameObject()->SetActive(false);
    return popup;
}

}  // namespace Game::Scene::MainScene::UI
