#include "Automation/AutoPlayer.h"
#include "Automation/ScreenAnswers.h"
#include "Scene/MainScene/UI/Panels/GamePanel.h"
#include "Scene/MainScene/UI/Panels/OrbitPanel.h"
#include "Scene/MainScene/UI/Popup/CharacterUnlockPopup.h"
#include "Scene/MainScene/UI/Popup/DailyGiftPopup.h"
#include "Scene/MainScene/UI/Popup/GoldenBallPopup.h"
#include "Scene/MainScene/UI/Popup/NewWorldPopup.h"
#include "Scene/MainScene/UI/Popup/PlanetQuitPopup.h"
#include "Scene/MainScene/UI/Popup/RatingPopup.h"
#include "UI/AUIManager.h"
#include "UI/PushButton.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Game::Automation {

namespace MS = Game::Scene::MainScene::UI;

namespace {

// Retries taken on the current green; a player who keeps missing gives up after a few.
int s_retriesThisGreen = 0;
constexpr int kMaxRetriesPerGreen = 3;

template <class T>
T* ShownPopup(Game::UI::AUIManager& ui) {
    if (!ui.HasPopup(typeid(T))) return nullptr;
    T* popup = ui.GetPopup<T>();
    return AutoPlayer::IsShown(popup) ? popup : nullptr;
}

template <class T>
T* ShownPanel(Game::UI::AUIManager& ui) {
    if (!ui.HasPanel(typeid(T))) return nullptr;
    T* panel = ui.GetPanel<T>();
    return AutoPlayer::IsShown(panel) ? panel : nullptr;
}

bool Pressable(const Game::UI::PushButton* button) {
    return button && AutoPlayer::IsShown(button) && button->isInteractable();
}

// The first of the buttons a finger can reach now; true while one of them is on screen.
bool PressFirst(AutoPlayer& player, std::initializer_list<Game::UI::PushButton*> buttons) {
    bool waiting = false;
    for (Game::UI::PushButton* b : buttons) {
        if (!b || !AutoPlayer::IsShown(b)) continue;
        waiting = true;
        if (b->isInteractable() && player.PressButton(b)) return true;
    }
    return waiting;
}

// After a missed putt: one more chance when a video is offered, else give up.
bool AnswerRetryOffer(AutoPlayer& player, MS::GamePanel& panel) {
    if (panel.isVideoPending()) return false;  // the video's own screen answers
    const bool offered = Pressable(panel.m_oneMoreChanceButton);
    if (offered && !player.options.skipVideos && s_retriesThisGreen < kMaxRetriesPerGreen) {
        if (!player.PressButton(panel.m_oneMoreChanceButton)) return true;
        ++s_retriesThisGreen;
        return true;
    }
    if (Pressable(panel.m_giveUpButton)) {
        player.PressButton(panel.m_giveUpButton);
        return true;
    }
    // The give-up button shows a few seconds after a video is offered.
    return offered;
}

}  // namespace

bool AnswerRoundPopups(AutoPlayer& player) {
    Game::UI::AUIManager* ui = player.ui();
    if (!ui) return false;
    if (GameManager* gm = player.gameManager(); gm && gm->gameState() != GameManager::GameState::Playground)
        s_retriesThisGreen = 0;
    if (!player.canPress()) {
        // A press is under way or just done; keep the screen to itself meanwhile.
        return ShownPanel<MS::OrbitPanel>(*ui) != nullptr;
    }
    if (auto* popup = ShownPopup<MS::DailyGiftPopup>(*ui)) return PressFirst(player, {popup->m_closeAnimButton, popup->closeButton()});
    if (auto* popup = ShownPopup<MS::GoldenBallPopup>(*ui)) return PressFirst(player, {popup->closeButton()});
    if (auto* popup = ShownPopup<MS::RatingPopup>(*ui)) return PressFirst(player, {popup->m_noLikeButton, popup->m_noRateButton});
    if (auto* popup = ShownPopup<MS::NewWorldPopup>(*ui)) return PressFirst(player, {popup->closeButton()});
    if (auto* popup = ShownPopup<MS::CharacterUnlockPopup>(*ui)) {
        // Let the new character slide in, then play with it.
        if (!popup->isAnimationComplete() && popup->HasPreview(popup->characterUnlocked())) return true;
        return PressFirst(player, {popup->m_chooseGolfer});
    }
    if (auto* popup = ShownPopup<MS::PlanetQuitPopup>(*ui)) {
        // Off to a planet with goals still to reach (unless told to stay); back to a completed
        // one is declined.
        const bool newPlanet = popup->m_newPlanetLayout && popup->m_newPlanetLayout->gameObject()->activeSelf();
        if (!newPlanet) return PressFirst(player, {popup->m_declineButton2});
        return PressFirst(player, {player.options.stayOnOrbit ? popup->declineButton() : popup->confirmButton()});
    }
    if (auto* orbit = ShownPanel<MS::OrbitPanel>(*ui)) {
        PressFirst(player, {player.options.stayOnOrbit ? orbit->m_currentWorldButton : orbit->m_nextWorldButton});
        return true;
    }
    if (auto* panel = ShownPanel<MS::GamePanel>(*ui)) return AnswerRetryOffer(player, *panel);
    return false;
}

}  // namespace Game::Automation
