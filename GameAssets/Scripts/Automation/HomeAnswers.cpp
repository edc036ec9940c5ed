#include <cmath>

#include "Automation/AutoPlayer.h"
#include "Automation/ScreenAnswers.h"
#include "Scene/MainScene/UI/Panels/DebugPanel.h"
#include "Scene/MainScene/UI/Panels/MainPanel.h"
#include "UI/AUIManager.h"
#include "UI/AUIPopup.h"
#include "UI/PushButton.h"
#include "UI/UIShopButton.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Game::Automation {

namespace {

using Game::Scene::MainScene::UI::DebugPanel;
using Game::Scene::MainScene::UI::MainPanel;
using Game::UI::UIShopButton;

// A visit home buys the cheapest affordable upgrade a few times over, as a player with coins to
// spend does, then drives.
constexpr int kPurchasesPerVisit = 5;
int g_visitRound = -1;
int g_purchasesThisVisit = 0;

bool LeftLayoutAtRest(const MainPanel& panel) {
    return !panel.m_leftLayout || std::fabs(panel.m_leftLayout->anchoredPosition().x) < 0.5f;
}

UIShopButton* CheapestAffordable(const MainPanel& panel) {
    UIShopButton* best = nullptr;
    for (UIShopButton* button : panel.m_upgradeButtons)
        if (button && button->isEnabled() && AutoPlayer::IsShown(button) && (!best || button->cost() < best->cost()))
            best = button;
    return best;
}

}  // namespace

bool AnswerHome(AutoPlayer& player) {
    MainPanel* panel = player.mainPanel();
    Game::UI::AUIManager* ui = player.ui();
    if (!panel || !ui) return false;
    // The developer's panel: leave it by its back button.
    if (ui->HasPanel(typeid(DebugPanel))) {
        auto* debug = ui->GetPanel<DebugPanel>();
        if (AutoPlayer::IsShown(debug)) {
            if (debug->m_backButton) player.PressButton(debug->m_backButton);
            return true;
        }
    }
    if (!panel->isActivated() || (ui->activePopup && AutoPlayer::IsShown(ui->activePopup))) return false;
    // A hidden interface or an open drawer is put back first.
    if (panel->m_hideUIContainer && !panel->m_hideUIContainer->activeSelf() && panel->m_hideUIButton)
        return player.PressButton(panel->m_hideUIButton);
    if (panel->isBonusOpen() && panel->m_closeBonusButton) return player.PressButton(panel->m_closeBonusButton);
    if (g_visitRound != player.roundsPlayed()) {
        g_visitRound = player.roundsPlayed();
        g_purchasesThisVisit = 0;
    }
    if (player.options.holdLevels || g_purchasesThisVisit >= kPurchasesPerVisit) return false;
    UIShopButton* cheapest = CheapestAffordable(*panel);
    if (!cheapest || !cheapest->m_button) return false;
    // Waits (the drive with it) until the buttons have slid in and a finger is free.
    if (!LeftLayoutAtRest(*panel) || !player.canPress()) return true;
    // Each try counts: a button out of reach (covered, mid-tween) leaves the drive to happen.
    ++g_purchasesThisVisit;
    return player.PressButton(cheapest->m_button);
}

}  // namespace Game::Automation
