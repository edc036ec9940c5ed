/*
 * Builds a hidden screen with two columns and fills them with one button for each panel and popup
 * that the UI manager knows. Create lays out the frame and stores the parents to search; Start
 * later walks those parents and adds the buttons through AddButton. Each click handler is
 * registered with this panel as owner, which lets OnDestroy remove them all again.
 */
#include "Scene/MainScene/UI/Panels/DebugPanel.h"

#include <string>

#include "ApplicationManager.h"
#include "Scene/MainScene/MainSceneManager.h"
#include "Scene/MainScene/UI/MainSceneUIManager.h"
#include "Scene/MainScene/UI/Popup/PlanetQuitPopup.h"
#include "UI/AUIManager.h"
#include "UI/AUIPopup.h"
#include "UI/PushButton.h"
#include "UI/UIFactory.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game::Scene::MainScene::UI {

using Game::UI::AUIManager;
using Game::UI::PushButton;
using Game::UI::UIFactory;

namespace {
constexpr float kRowHeight = 96.f;
// Row height plus a gap: 108 - 96 leaves 12 between buttons.
constexpr float kRowStep = 108.f;
}  // namespace

PushButton* DebugPanel::AddButton(engine::RectTransform* list, const std::string& label) {
    // Read before the new button is added, so it is the index of the free row. The list must hold
    // nothing but these buttons, since any other child would shift the rows. Centers lie at -48,
    // -156 and -264 for rows 0, 1 and 2.
    const int row = list->transform()->childCount();
    PushButton* button = UIFactory::Button(list, label, label, UIFactory::ButtonStyle::Secondary, {0.5f, 1.f},
                                           {0.f, -kRowHeight * 0.5f - kRowStep * static_cast<float>(row)},
                                           {480.f, kRowHeight});
    if (button->m_text) button->m_text->fontSize = 38;
    m_buttons.push_back(button);
    // Kept at the same index as the pointer in m_buttons; OnDestroy relies on the two lists
    // matching.
    m_buttonIds.push_back(button->GetInstanceID());
    return button;
}

void DebugPanel::Start() {
    AUIManager* ui = UIManager;
    if (!ui) return;
    std::vector<Game::UI::AUIPanel*> panels;
    // The true flag includes inactive objects, which matters because screens such as this one are
    // created hidden.
    if (m_panelsParent) m_panelsParent->gameObject()->GetComponentsInChildren(panels, true);
    for (Game::UI::AUIPanel* panel : panels) {
        // The search covers this panel too, as it sits under the same parent, so it has to skip
        // itself.
        if (panel == this || !ui->HasPanel(panel->GetType()) || !m_panelList) continue;
        AddButton(m_panelList, panel->gameObject()->name())->onClick.Add([ui, panel] { ui->OpenPanel(panel, true, false); },
                                                                         this);
    }
    std::vector<Game::UI::AUIPopup*> popups;
    if (m_popupsParent) m_popupsParent->gameObject()->GetComponentsInChildren(popups, true);
    for (Game::UI::AUIPopup* popup : popups) {
        // typeid on the dereferenced pointer gives the popup's actual class and not AUIPopup, and
        // that class is what the manager is asked about.
        if (!ui->HasPopup(typeid(*popup)) || !m_popupList) continue;
        PushButton* button = AddButton(m_popupList, popup->gameObject()->name());
        // The planet-quit prompt needs the planet it offers: the next one, as the orbit shot would.
        if (typeid(*popup) == typeid(PlanetQuitPopup))
            button->onClick.Add([this] { OpenPlanetQuitPopup(); }, this);
        else
            button->onClick.Add([ui, popup] { ui->OpenPopup(popup); }, this);
    }
}

void DebugPanel::OpenPlanetQuitPopup() {
    // The cast gives null for a missing manager or one of another kind, and the chain then ends at
    // the check below without opening anything.
    auto* ui = dynamic_cast<MainSceneUIManager*>(UIManager);
    MainSceneManager* scene = ui ? ui->sceneManager() : nullptr;
    if (!scene || !ApplicationManager::isInitialized()) return;
    // With planet 2 selected, the prompt is opened for planet 3.
    scene->OpenPlanetQuitPopup(ApplicationManager::datas().selectedWorldId() + 1);
}

void DebugPanel::OnDestroy() {
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (engine::Object::IsAlive(m_buttonIds[i])) m_buttons[i]->onClick.RemoveOwner(this);
    AUIPanel::OnDestroy();
}

DebugPanel* DebugPanel::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UIFactory::Fill("DebugPanel", parent);
    // Takes touches over the whole screen, so they do not reach the panels behind it.
    UIFactory::Picture(root, "", UIFactory::kBackdrop)->raycastTarget = true;
    auto* panel = root->gameObject()->AddComponent<DebugPanel>();
    panel->m_panelsParent = parent;
    // "Popups" has to exist beside the parent before this call. If it is not found, m_popupsParent
    // stays null and Start leaves the popup column empty.
    if (engine::Transform* scene = parent->transform()->parent())
        if (engine::Transform* popups = scene->Find("Popups"))
            panel->m_popupsParent = popups->gameObject()->GetComponent<engine::RectTransform>();
    UIFactory::Label(UIFactory::Node("Title", root, {0.5f, 1.f}, {0.f, -100.f}, {700.f, 100.f}), "Debug", 72,
                     engine::Color::white());
    panel->m_backButton = UIFactory::Button(root, "Back", "", UIFactory::ButtonStyle::Round, {0.f, 1.f}, {100.f, -100.f},
                                            {140.f, 140.f}, "ui_icon_back");
    auto column = [root](const char* name, const char* title, float x) {
        UIFactory::Label(UIFactory::Node(name + std::string("Title"), root, {0.5f, 1.f}, {x, -230.f}, {480.f, 60.f}), title,
                         44, engine::Color::white());
        // With a centered pivot, the 1600 high list around -1070 starts at -270, just under the
        // title, which ends at -260. Fourteen rows fit, as row 13 ends at 13 * 108 + 96 = 1500.
        return UIFactory::Node(name, root, {0.5f, 1.f}, {x, -1070.f}, {500.f, 1600.f});
    };
    // Columns 500 wide centered at -265 and 265 leave a gap of 30 between them.
    panel->m_panelList = column("PanelList", "Panels", -265.f);
    panel->m_popupList = column("PopupList", "Popups", 265.f);
    root->gameObject()->SetActive(false);
    return panel;
}

}  // namespace Game::Scene::MainScene::UI
