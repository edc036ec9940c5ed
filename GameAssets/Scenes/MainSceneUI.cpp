/*
 * Creates the main scene's screens and hands them to one MainSceneUIManager on the canvas. Panels
 * and popups go under two full-size containers and into two separate lists of the manager. The
 * main panel is the exception: the caller has already built it, and it is only added to the list.
 * The finished manager is stored in the scene controller at the end, so the controller sees it
 * with its lists filled.
 */
#include "MainSceneUI.h"

#include "Game/GameManager.h"
#include "Scene/MainScene/MainSceneManager.h"
#include "Scene/MainScene/UI/MainSceneUIManager.h"
#include "Scene/MainScene/UI/Panels/ClubHousePanel/ClubHousePanel.h"
#include "Scene/MainScene/UI/Panels/DebugPanel.h"
#include "Scene/MainScene/UI/Panels/EndGamePanel.h"
#include "Scene/MainScene/UI/Panels/FakeMainPanel.h"
#include "Scene/MainScene/UI/Panels/GamePanel.h"
#include "Scene/MainScene/UI/Panels/MainPanel.h"
#include "Scene/MainScene/UI/Panels/MissionPanel/MissionPanel.h"
#include "Scene/MainScene/UI/Panels/OrbitPanel.h"
#include "Scene/MainScene/UI/Panels/SettingsPanel.h"
#include "Scene/MainScene/UI/Panels/ShopPanel/ShopPanel.h"
#include "Scene/MainScene/UI/Popup/CharacterUnlockPopup.h"
#include "Scene/MainScene/UI/Popup/DailyGiftPopup.h"
#include "Scene/MainScene/UI/Popup/GiftWheel/GiftWheelPopup.h"
#include "Scene/MainScene/UI/Popup/GoldenBallPopup.h"
#include "Scene/MainScene/UI/Popup/Jackpot/JackpotPopup.h"
#include "Scene/MainScene/UI/Popup/MissionNotificationPopup.h"
#include "Scene/MainScene/UI/Popup/NewWorldPopup.h"
#include "Scene/MainScene/UI/Popup/OfflineEarningNotificationPopup.h"
#include "Scene/MainScene/UI/Popup/OfflineEarningsPopup.h"
#include "Scene/MainScene/UI/Popup/PlanetQuitPopup.h"
#include "Scene/MainScene/UI/Popup/RatingPopup.h"
#include "UI/BlackScreen.h"
#include "UI/Popups/InformationPopup.h"
#include "UI/Popups/ProcessingPopup.h"
#include "UI/UIFactory.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Game::Scenes {

namespace MS = Scene::MainScene::UI;

namespace {
// Skips null, so the lists hold only real screens and code that walks them needs no check. Callers
// name T themselves: the list holds base pointers while Create returns a derived type, and the
// compiler could not deduce one T from both.
template <class T>
void Add(std::vector<T*>& list, T* screen) {
    if (screen) list.push_back(screen);
}
}  // namespace

void BuildMainSceneScreens(engine::Canvas* canvas, MS::MainPanel* mainPanel, Scene::MainScene::MainSceneManager* scene,
                           GameManager* gameManager) {
    engine::RectTransform* root = canvas->rectTransform();
    auto* ui = canvas->gameObject()->AddComponent<MS::MainSceneUIManager>();
    // The order of creation is the order of drawing: popups come after panels, so an open popup
    // covers the panel beneath it. Both come after the main panel, which was put on the canvas
    // earlier.
    engine::RectTransform* panels = UI::UIFactory::Fill("Panels", root);
    engine::RectTransform* popups = UI::UIFactory::Fill("Popups", root);

    std::vector<UI::AUIPanel*>& p = ui->m_panels;
    Add<UI::AUIPanel>(p, mainPanel);
    Add<UI::AUIPanel>(p, MS::FakeMainPanel::Create(panels));
    Add<UI::AUIPanel>(p, MS::GamePanel::Create(panels));
    Add<UI::AUIPanel>(p, MS::EndGamePanel::Create(panels));
    Add<UI::AUIPanel>(p, MS::OrbitPanel::Create(panels));
    Add<UI::AUIPanel>(p, MS::ClubHousePanel::Create(panels));
    Add<UI::AUIPanel>(p, MS::MissionPanel::Create(panels));
    Add<UI::AUIPanel>(p, MS::ShopPanel::Create(panels));
    Add<UI::AUIPanel>(p, MS::SettingsPanel::Create(panels));
    Add<UI::AUIPanel>(p, MS::DebugPanel::Create(panels));

    std::vector<UI::AUIPopup*>& q = ui->m_popups;
    Add<UI::AUIPopup>(q, UI::InformationPopup::Create(popups));
    Add<UI::AUIPopup>(q, MS::GiftWheelPopup::Create(popups));
    Add<UI::AUIPopup>(q, MS::JackpotPopup::Create(popups));
    Add<UI::AUIPopup>(q, MS::OfflineEarningsPopup::Create(popups));
    Add<UI::AUIPopup>(q, MS::OfflineEarningNotificationPopup::Create(popups));
    Add<UI::AUIPopup>(q, MS::PlanetQuitPopup::Create(popups));
    Add<UI::AUIPopup>(q, MS::NewWorldPopup::Create(popups));
    Add<UI::AUIPopup>(q, MS::CharacterUnlockPopup::Create(popups));
    Add<UI::AUIPopup>(q, MS::DailyGiftPopup::Create(popups));
    Add<UI::AUIPopup>(q, MS::RatingPopup::Create(popups));
    Add<UI::AUIPopup>(q, MS::GoldenBallPopup::Create(popups));
    // Has a field of its own and is not in m_popups, so code that goes through that list does not
    // meet it.
    ui->m_processingPopup = UI::ProcessingPopup::Create(popups);

    // The mission banner shows above the screens during play.
    if (gameManager) gameManager->missionClearPopup = MS::MissionNotificationPopup::Create(root);
    // Created only when none exists yet, so building this scene again does not add a second one.
    if (!UI::BlackScreen::singleton()) UI::BlackScreen::Create();
    // `scene` must not be null, whereas a missing gameManager merely leaves out the mission
    // banner.
    scene->m_UIManager = ui;
}

}  // namespace Game::Scenes
