#include "ApplicationManager.h"
#include "Automation/AutoPlayer.h"
#include "Automation/ScreenAnswers.h"
#include "Scene/MainScene/UI/Panels/EndGamePanel.h"
#include "Scene/MainScene/UI/Popup/Jackpot/JackpotPopup.h"
#include "UI/AUIManager.h"
#include "UI/PushButton.h"

namespace Game::Automation {

namespace {

using Game::Scene::MainScene::UI::EndGamePanel;

// What the player chose for the round on screen: decided once when the panel first asks.
struct Choice {
    int round = -1;
    bool triple = false;
    bool jackpot = false;
};

bool Pressable(const Game::UI::PushButton* button) {
    return button && AutoPlayer::IsShown(button) && button->isInteractable();
}

}  // namespace

// The end-of-round panel: waits for the coins to finish counting, then collects, now and then
// through the triple video (when one can be watched) or the jackpot; the panel itself goes on to
// the next round (or to the unlock popup) once the coins are paid.
bool AnswerEndOfRound(AutoPlayer& player) {
    Game::UI::AUIManager* ui = player.ui();
    if (!ui || !ui->HasPanel(typeid(EndGamePanel))) return false;
    EndGamePanel* panel = ui->GetPanel<EndGamePanel>();
    if (!AutoPlayer::IsShown(panel) || ui->currentPanel != panel) return false;
    if (ui->activePopup) return false;  // a popup over the panel is answered by its own area
    if (panel->hasCollected() || panel->isAnimating() || !player.canPress()) return true;

    static Choice choice;
    if (choice.round != player.roundsPlayed()) {
        const bool videos = !player.options.skipVideos && ApplicationManager::canWatchRewardedVideo();
        choice = {player.roundsPlayed(), videos && player.Uniform(0.f, 1.f) < 0.35f,
                  videos && ui->HasPopup(typeid(Game::Scene::MainScene::UI::JackpotPopup)) &&
                      player.Uniform(0.f, 1.f) < 0.5f};
    }
    if (choice.jackpot && Pressable(panel->m_jackpotButton)) {
        choice.jackpot = false;  // one try; a jackpot left unplayed leaves the collect
        player.PressButton(panel->m_jackpotButton);
        return true;
    }
    if (choice.triple && Pressable(panel->m_collectCoinsRewardButton)) {
        choice.triple = false;  // a failed video gives the choice back: collect then
        player.PressButton(panel->m_collectCoinsRewardButton);
        return true;
    }
    if (Pressable(panel->m_collectCoinsButton)) player.PressButton(panel->m_collectCoinsButton);
    return true;  // a video under way: its outcome comes by itself
}

}  // namespace Game::Automation
