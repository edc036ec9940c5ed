#include <string>
#include <vector>

#include "ApplicationManager.h"
#include "Automation/AutoPlayer.h"
#include "Automation/ScreenAnswers.h"
#include "Scene/MainScene/UI/Panels/MainPanel.h"
#include "Scene/MainScene/UI/Popup/GiftWheel/GiftWheelPopup.h"
#include "Scene/MainScene/UI/Popup/Jackpot/JackpotPopup.h"
#include "Scene/MainScene/UI/Popup/OfflineEarningNotificationPopup.h"
#include "Scene/MainScene/UI/Popup/OfflineEarningsPopup.h"
#include "UI/AUIManager.h"
#include "UI/PushButton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Game::Automation {

namespace {

namespace MS = Game::Scene::MainScene::UI;
using Game::UI::PushButton;

bool Pressable(const PushButton* button) {
    return button && AutoPlayer::IsShown(button) && button->isInteractable();
}

// Presses the first pressable button of the list; true when one was there to press.
bool PressFirst(AutoPlayer& player, std::initializer_list<PushButton*> buttons) {
    for (PushButton* b : buttons)
        if (Pressable(b)) {
            player.PressButton(b);
            return true;
        }
    return false;
}

// Seconds of real time one of these popups has shown nothing to press; past the limit the
// player closes it, so a popup that waits on something that never comes cannot hold play.
float g_stuckSince = -1.f;
constexpr float kStuckSeconds = 12.f;

bool WaitOrClose(AutoPlayer& player, Game::UI::AClosablePopup* popup) {
    const float now = engine::Time::realtimeSinceStartup();
    if (g_stuckSince < 0.f) g_stuckSince = now;
    if (now - g_stuckSince <= kStuckSeconds) return true;
    // Stuck: its close button if it has one; else the popup is left to the rest of the player.
    if (!player.canPress()) return true;
    g_stuckSince = now;
    engine::Log::Info(engine::Log::Str("autoplay: closing a reward popup that waited ", kStuckSeconds, " s"));
    return PressFirst(player, {popup->closeButton()});
}

bool Acted() {
    g_stuckSince = -1.f;
    return true;
}

bool AnswerWheel(AutoPlayer& player, MS::GiftWheelPopup* wheel) {
    if (wheel->isSpinning()) return Acted();
    if (PressFirst(player, {wheel->m_spinButton})) return Acted();
    const bool videos = !player.options.skipVideos && ApplicationManager::canWatchRewardedVideo();
    if (Pressable(wheel->m_collectButton)) {
        // Now and then the second spin for a video, else collect.
        PushButton* pick = videos && Pressable(wheel->m_collectX2Button) && player.Uniform(0.f, 1.f) < 0.3f
                               ? wheel->m_collectX2Button
                               : wheel->m_collectButton;
        player.PressButton(pick);
        return Acted();
    }
    // The countdown runs: nothing to win now, so the wheel is closed.
    if (AutoPlayer::IsShown(wheel->m_divideTimeButton) && PressFirst(player, {wheel->closeButton()})) return Acted();
    return WaitOrClose(player, wheel);
}

bool AnswerJackpot(AutoPlayer& player, MS::JackpotPopup* jackpot) {
    if (jackpot->isSpinning()) return Acted();
    if (PressFirst(player, {jackpot->m_collectButton})) return Acted();
    const bool videos = !player.options.skipVideos && ApplicationManager::canWatchRewardedVideo();
    if (!jackpot->hasPlayedJackpot() && videos && PressFirst(player, {jackpot->m_jackpotButton})) return Acted();
    // No video to pay the lever with: the offer is left for another round.
    if (!videos && !jackpot->isWon() && PressFirst(player, {jackpot->closeButton()})) return Acted();
    return WaitOrClose(player, jackpot);
}

bool AnswerOfflineEarnings(AutoPlayer& player, MS::OfflineEarningsPopup* popup) {
    if (popup->hasCollectCoins()) return WaitOrClose(player, popup);  // sliding away
    const bool videos = !player.options.skipVideos && ApplicationManager::canWatchRewardedVideo();
    if (Pressable(popup->m_collectCoinsButton)) {
        PushButton* pick = videos && Pressable(popup->m_collectCoinsRewardButton) && player.Uniform(0.f, 1.f) < 0.3f
                               ? popup->m_collectCoinsRewardButton
                               : popup->m_collectCoinsButton;
        player.PressButton(pick);
        return Acted();
    }
    return WaitOrClose(player, popup);  // counting up, or a video under way
}

// Back at home with the free gift ready: the home panel's free-gift button opens the wheel.
bool OpenReadyWheel(AutoPlayer& player, Game::UI::AUIManager* ui) {
    GameManager* gm = player.gameManager();
    MS::MainPanel* home = player.mainPanel();
    if (!gm || !home || ui->activePopup || !player.canPress() || player.roundsPlayed() == 0) return false;
    // Only at the tee between rounds (after the first of the run): home is the current place and
    // no round is under way.
    if (gm->gameState() != GameManager::GameState::None || gm->isPlaying() || !AutoPlayer::IsShown(home) ||
        !home->isActivated() || ui->currentPanel != ui->rootPanel)
        return false;
    if (MS::GiftWheelPopup::RemainingSeconds() > 0) return false;
    std::vector<PushButton*> buttons;
    home->gameObject()->GetComponentsInChildren(buttons);
    for (PushButton* b : buttons)
        if (b->gameObject()->name() == "FreeGift" && Pressable(b)) {
            player.PressButton(b);
            return true;
        }
    return false;
}

}  // namespace

// The gift wheel is spun when its gift is ready (and closed while the countdown runs), the
// jackpot is played when a video can pay the lever, offline earnings are collected (now and then
// tripled), and the reminder question is declined. Every popup opened here is closed again.
bool AnswerRewardPopups(AutoPlayer& player) {
    Game::UI::AUIManager* ui = player.ui();
    if (!ui) return false;
    auto* active = ui->activePopup;
    if (!active || !AutoPlayer::IsShown(active)) {
        g_stuckSince = -1.f;
        return OpenReadyWheel(player, ui);
    }
    auto* wheel = dynamic_cast<MS::GiftWheelPopup*>(active);
    auto* jackpot = dynamic_cast<MS::JackpotPopup*>(active);
    auto* earnings = dynamic_cast<MS::OfflineEarningsPopup*>(active);
    auto* reminder = dynamic_cast<MS::OfflineEarningNotificationPopup*>(active);
    if (!wheel && !jackpot && !earnings && !reminder) return false;
    if (!player.canPress()) return true;
    if (wheel) return AnswerWheel(player, wheel);
    if (jackpot) return AnswerJackpot(player, jackpot);
    if (earnings) return AnswerOfflineEarnings(player, earnings);
    if (PressFirst(player, {reminder->declineButton(), reminder->closeButton()})) return Acted();
    return WaitOrClose(player, reminder);
}

}  // namespace Game::Automation
