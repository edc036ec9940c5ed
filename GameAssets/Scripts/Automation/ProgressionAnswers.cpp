#include <string>
#include <vector>

#include "ApplicationManager.h"
#include "Automation/AutoPlayer.h"
#include "Automation/ScreenAnswers.h"
#include "Scene/MainScene/UI/Panels/ClubHousePanel/ClubHousePanel.h"
#include "Scene/MainScene/UI/Panels/FakeMainPanel.h"
#include "Scene/MainScene/UI/Panels/MainPanel.h"
#include "Scene/MainScene/UI/Panels/MissionPanel/MissionCard.h"
#include "Scene/MainScene/UI/Panels/MissionPanel/MissionPanel.h"
#include "Scene/MainScene/UI/Panels/SettingsPanel.h"
#include "Scene/MainScene/UI/Panels/ShopPanel/ShopPanel.h"
#include "UI/AUIManager.h"
#include "UI/PushButton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace Game::Automation {

namespace {

namespace MS = Game::Scene::MainScene::UI;

// Seconds one of these screens may stay open before the player backs out whatever it shows.
constexpr float kMaxSecondsOnScreen = 8.f;

struct Visit {
    const void* panel = nullptr;
    float seconds = 0.f;
    int openedAtRound = -1;   // the round count when the player last opened the missions itself
    int lookedInAtRound = -1;  // ... and the club house, the shop or the settings
    int tabsPressed = 0;       // club house tabs pressed during this visit
};
Visit s_visit;

// The home panel's missions button: its field when the home panel has one, else a button of the
// home panel named like it.
template <class Panel>
engine::Button* MissionsButton(Panel* home) {
    if (!home) return nullptr;
    if constexpr (requires { home->m_missionsButton; }) {
        if (home->m_missionsButton) return home->m_missionsButton;
    }
    std::vector<engine::Button*> buttons;
    home->gameObject()->GetComponentsInChildren(buttons);
    for (engine::Button* button : buttons) {
        const std::string& name = button->gameObject()->name();
        if (name.find("Mission") != std::string::npos || name.find("mission") != std::string::npos) return button;
    }
    return nullptr;
}

bool AnyMissionClaimable() {
    const GameDatas& datas = ApplicationManager::datas();
    for (const GameAssets::MissionData& mission : ApplicationManager::assets().missions) {
        if (mission.IsReserved()) continue;
        const int index = static_cast<int>(mission.type);
        if (datas.GetMissionClaimState(index) && !datas.GetMissionCompleteState(index)) return true;
    }
    return false;
}

// Leaves a screen through its own back button when a finger can reach it, else the back key.
bool Leave(AutoPlayer& player, Game::UI::AUIPanel* panel) {
    if (!player.canPress()) return true;
    if (panel->m_backButton && player.PressButton(panel->m_backButton)) return true;
    player.Back();
    return true;
}

bool AnswerMissions(AutoPlayer& player, MS::MissionPanel* panel) {
    for (MS::MissionCard* card : panel->missionList) {
        if (!card->canBeClaimed() || !AutoPlayer::IsShown(card->m_claimButton)) continue;
        if (player.PressButton(card->m_claimButton)) {
            engine::Log::Info(engine::Log::Str("autoplay: claimed the mission ", card->mission ? card->mission->name : ""));
            return true;
        }
    }
    // A claimable card out of view: scroll the list towards it, as a finger would.
    auto* view = panel->m_missionCardParent ? panel->m_missionCardParent->parentRect() : nullptr;
    for (MS::MissionCard* card : panel->missionList) {
        if (!card->canBeClaimed() || !view) continue;
        if (!player.canPress()) return true;
        const auto cardCorners = card->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners();
        const auto viewCorners = view->GetWorldCorners();
        const float cardY = (cardCorners[0].y + cardCorners[1].y) * 0.5f;
        const float viewY = (viewCorners[0].y + viewCorners[1].y) * 0.5f;
        // Canvas space is y up; the player's points are y down.
        if (cardY < viewY)
            player.Drag({540.f, 1500.f}, {540.f, 900.f});
        else
            player.Drag({540.f, 900.f}, {540.f, 1500.f});
        return true;
    }
    return Leave(player, panel);
}

// A look through the club house's tabs, then back: the player keeps the character and ball it has.
bool AnswerClubHouse(AutoPlayer& player, MS::ClubHousePanel* club) {
    if (!player.canPress()) return true;
    Game::UI::PushButton* tabs[] = {club->m_ballShopButton, club->m_worldShopButton};
    if (s_visit.tabsPressed < 2) {
        if (tabs[s_visit.tabsPressed] && player.PressButton(tabs[s_visit.tabsPressed])) ++s_visit.tabsPressed;
        else if (s_visit.seconds > 2.f) s_visit.tabsPressed = 2;
        return true;
    }
    return Leave(player, club);
}

// The screen the player looks in on at home after `round` rounds, besides the missions.
engine::Button* VisitButton(MS::MainPanel* home, int round) {
    if (!home) return nullptr;
    switch (round % 10) {
        case 2: return home->m_clubHouseBoutton;
        case 3: return home->m_shopButton;
        case 4: return home->m_settingsButton;
        default: return nullptr;
    }
}

}  // namespace

bool AnswerProgressionScreens(AutoPlayer& player) {
    Game::UI::AUIManager* ui = player.ui();
    GameManager* gm = player.gameManager();
    if (!ui || !gm) return false;
    Game::UI::AUIPanel* current = ui->currentPanel;
    auto* missions = dynamic_cast<MS::MissionPanel*>(current);
    const bool ours = missions || dynamic_cast<MS::ClubHousePanel*>(current) || dynamic_cast<MS::SettingsPanel*>(current) ||
                      dynamic_cast<MS::ShopPanel*>(current);
    if (ours && AutoPlayer::IsShown(current)) {
        if (ui->activePopup) return false;  // a popup over the screen is another answer's
        if (s_visit.panel != current) s_visit = {current, 0.f, s_visit.openedAtRound, s_visit.lookedInAtRound, 0};
        s_visit.seconds += engine::Time::unscaledDeltaTime();
        if (s_visit.seconds > kMaxSecondsOnScreen) return Leave(player, current);
        if (missions) return AnswerMissions(player, missions);
        if (auto* club = dynamic_cast<MS::ClubHousePanel*>(current)) return AnswerClubHouse(player, club);
        return Leave(player, current);
    }
    s_visit.panel = nullptr;

    // At home between rounds: claim what the missions badge announces, once per round.
    const bool atHome = gm->gameState() == GameManager::GameState::None && !gm->isPlaying() && !ui->activePopup &&
                        dynamic_cast<MS::FakeMainPanel*>(current);
    if (!atHome) return false;
    // Now and then a look at the club house, the shop or the settings, so long runs pass by them;
    // after the missions when those have something to claim.
    if (engine::Button* visit = VisitButton(player.mainPanel(), player.roundsPlayed());
        visit && s_visit.lookedInAtRound != player.roundsPlayed() && !AnyMissionClaimable() &&
        AutoPlayer::IsShown(visit)) {
        if (!player.canPress() || !player.PressButton(visit)) return false;
        s_visit.lookedInAtRound = player.roundsPlayed();
        return true;
    }
    if (s_visit.openedAtRound == player.roundsPlayed() || !AnyMissionClaimable()) return false;
    engine::Button* button = MissionsButton(player.mainPanel());
    if (!button) {
        static bool reported = false;
        if (!reported) engine::Log::Info("autoplay: the home panel has no missions button");
        reported = true;
        return false;
    }
    if (!player.canPress()) return false;
    if (!player.PressButton(button)) return false;
    s_visit.openedAtRound = player.roundsPlayed();
    return true;
}

}  // namespace Game::Automation
