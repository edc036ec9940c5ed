/*
 * Connects the round controller's events to the main scene's screens, the saved store and the
 * planet changes. Landing handlers record the result of a shot, and the game-over handler passes
 * it to the end panel, pays out diamonds and uses up a consumable ball. ResetGame then starts a
 * timed routine that restores the menu and decides between a gift and a rating request. Travel
 * runs as a chain: the new planet is selected and saved, the screen fades, the world is rebuilt,
 * and the round is reset. Panels, the main panel and the round controller may be absent, so
 * handlers test for them and some have a fallback.
 */
#include "Scene/MainScene/MainSceneManager.h"

#include <algorithm>
#include <limits>

#include "AdsManagement/Scripts/AdsManager.h"
#include "AnalyticsManager.h"
#include "ApplicationManager.h"
#include "Scene/MainScene/UI/MainSceneUIManager.h"
#include "Scene/MainScene/UI/Panels/ClubHousePanel/ClubHousePanel.h"
#include "Scene/MainScene/UI/Panels/EndGamePanel.h"
#include "Scene/MainScene/UI/Panels/FakeMainPanel.h"
#include "Scene/MainScene/UI/Panels/GamePanel.h"
#include "Scene/MainScene/UI/Panels/MainPanel.h"
#include "Scene/MainScene/UI/Panels/MissionPanel/MissionCard.h"
#include "Scene/MainScene/UI/Panels/MissionPanel/MissionPanel.h"
#include "Scene/MainScene/UI/Panels/OrbitPanel.h"
#include "Scene/MainScene/UI/Panels/SettingsPanel.h"
#include "Scene/MainScene/UI/Panels/ShopPanel/ShopPanel.h"
#include "Scene/MainScene/UI/Popup/CharacterUnlockPopup.h"
#include "Scene/MainScene/UI/Popup/GiftWheel/GiftWheelPopup.h"
#include "Scene/MainScene/UI/Popup/GoldenBallPopup.h"
#include "Scene/MainScene/UI/Popup/Jackpot/JackpotPopup.h"
#include "Scene/MainScene/UI/Popup/MissionNotificationPopup.h"
#include "Scene/MainScene/UI/Popup/PlanetQuitPopup.h"
#include "Scene/MainScene/UI/Popup/RatingPopup.h"
#include "UI/AUIPanel.h"
#include "UI/AUIPopup.h"
#include "UI/BlackScreen.h"
#include "UI/LoadingScreen.h"
#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Game::Scene::MainScene {

using UI::MainSceneUIManager;
using Game::UI::AUIManager;

namespace {
constexpr float kFadeSeconds = 0.5f;
constexpr float kRewardedLoadingScreenSeconds = 5.f;
constexpr int kGoldenBallId = 1;
// Compared with a counter that is incremented first: three eligible resets pass without a gift and
// the fourth gives it.
constexpr int kGoldenBallGiftRound = 4;
}  // namespace

// Null when there is no UI manager or when it is of another type, so callers must test the result.
MainSceneUIManager* MainSceneManager::UI() const { return dynamic_cast<MainSceneUIManager*>(m_UIManager); }

void MainSceneManager::Start() {
    // Subscribed before any screen opens, so events raised while the panels are set up already
    // find their handlers.
    Subscribe(true);
    if (AUIManager* ui = m_UIManager) {
        if (ui->HasPanel(typeid(UI::MainPanel))) m_mainPanel = ui->OpenPanelAllTime<UI::MainPanel>();
        ui->OpenPanel<UI::FakeMainPanel>(true, false);
        // Acts on whichever panel is current, so it has to follow the OpenPanel call directly
        // above.
        ui->SetCurrentPanelAsRoot();
        // The rating prompt's face is the rating popup; the facility asks through ShowIfAllowed.
        if (ui->HasPanel(typeid(UI::ClubHousePanel))) ui->GetPanel<UI::ClubHousePanel>()->Init();
        if (ui->HasPopup(typeid(UI::CharacterUnlockPopup))) ui->GetPopup<UI::CharacterUnlockPopup>()->Init();
    }
    // Raised only after the panels are open and initialized, so listeners of onSceneReady find the
    // menu in place.
    SetSceneReady();
    OpenRequestedScreen();
}

// --panel NAME: the named screen once, after the boot, with sample content.
void MainSceneManager::OpenRequestedScreen() {
    // Static rather than a member: reloading the scene creates a new manager, but the requested
    // screen must still open only once per process.
    static bool opened = false;
    const std::string& name = engine::App::options().panel;
    if (opened || name.empty() || !m_UIManager) return;
    // Set before the lookup, so an unknown name is reported once and not tried again on the next
    // scene load.
    opened = true;
    if (!m_UIManager->OpenSampleByName(name)) engine::Log::Error("--panel: the main scene has no screen named " + name);
}

void MainSceneManager::OnDestroy() { Subscribe(false); }

// Unsubscribes ahead of the shutdown. A later OnDestroy calls Subscribe(false) again, which
// returns at once because the flag already matches.
void MainSceneManager::OnQuit() {
    Subscribe(false);
    ApplicationManager::Quit();
}

// Adds or removes this object's handlers as one set. The m_subscribed flag makes repeated calls
// harmless, so a handler is never added twice and would not, for example, pay one mission reward
// twice.
void MainSceneManager::Subscribe(bool subscribe) {
    if (subscribe == m_subscribed) return;
    m_subscribed = subscribe;
    // The mission card's event belongs to the class and outlives this scene, so it is handled
    // before the round controller is looked at and is released even when that controller is gone.
    if (subscribe)
        UI::MissionCard::onClaim.Add(this, &MainSceneManager::AddMissionCurrency);
    else
        UI::MissionCard::onClaim.Remove(this, &MainSceneManager::AddMissionCurrency);
    if (!m_gameManager) return;
    // The id is taken while the controller is known to exist. It can be checked later without
    // touching the object.
    if (subscribe) m_gameManagerId = m_gameManager->GetInstanceID();
    // During teardown the controller may be destroyed first, leaving m_gameManager non-null but
    // dangling. Its event lists died with it, so there is nothing to remove.
    if (!subscribe && !engine::Object::IsAlive(m_gameManagerId)) return;
    GameManager& gm = *m_gameManager;
    if (subscribe) {
        gm.onGameOver.Add(this, &MainSceneManager::OnGameOver);
        gm.onStartGame.Add(this, &MainSceneManager::StartGame);
        gm.onFirstPlaygroundLanding.Add(this, &MainSceneManager::FirstPlaygroundLanding);
        gm.onOtherPlaygroundLanding.Add(this, &MainSceneManager::OtherPlaygroundLanding);
        gm.onHoleLanding.Add(this, &MainSceneManager::OnHoleLanding);
        gm.onWorldLanding.Add(this, &MainSceneManager::WorldLanding);
        gm.onOrbit.Add(this, &MainSceneManager::OpenOrbitPanel);
        gm.onDistanceChange.Add(this, &MainSceneManager::UpdateDistance);
        gm.onOrbitShot.Add(this, &MainSceneManager::HideScore);
        return;
    }
    gm.onGameOver.RemoveOwner(this);
    gm.onStartGame.RemoveOwner(this);
    gm.onFirstPlaygroundLanding.RemoveOwner(this);
    gm.onOtherPlaygroundLanding.RemoveOwner(this);
    gm.onHoleLanding.RemoveOwner(this);
    gm.onWorldLanding.RemoveOwner(this);
    gm.onOrbit.RemoveOwner(this);
    gm.onDistanceChange.RemoveOwner(this);
    gm.onOrbitShot.RemoveOwner(this);
}

// Returns null, with only an information message, when the scene lacks the panel. Callers use that
// to choose another course, as OnGameOver does by resetting the round directly.
Game::UI::AUIPanel* MainSceneManager::TryOpenPanel(const std::type_info& type) {
    if (!m_UIManager || !m_UIManager->HasPanel(type)) {
        engine::Log::Info("MainSceneManager: no " + AUIManager::ClassName(type) + " in this scene yet");
        return nullptr;
    }
    return m_UIManager->OpenPanel(type, true, false);
}

Game::UI::AUIPopup* MainSceneManager::TryOpenPopup(const std::type_info& type) {
    if (!m_UIManager || !m_UIManager->HasPopup(type)) {
        engine::Log::Info("MainSceneManager: no " + AUIManager::ClassName(type) + " in this scene yet");
        return nullptr;
    }
    return m_UIManager->OpenPopup(type);
}

// --- The round's events ---

void MainSceneManager::StartGame() {
    if (m_mainPanel) m_mainPanel->OnStartGame();
    TryOpenPanel<UI::GamePanel>();
    if (ApplicationManager::isInitialized()) ApplicationManager::ratingPrompt().IncrementCustomCounter();
}

// The main panel receives both the progress towards the current goal, as a fraction, and the raw
// distance.
void MainSceneManager::UpdateDistance(int distance) {
    if (m_mainPanel) m_mainPanel->UpdateCurrentDistance(GetDistanceFromUnlock(distance), distance);
}

// Landing on a world element clears any earlier hole result. Both values are kept until OnGameOver
// hands them to the end panel.
void MainSceneManager::WorldLanding(WorldElement::WorldElementType type) {
    m_holeScore = GameManager::HoleScores::None;
    m_landingElementType = type;
}

void MainSceneManager::FirstPlaygroundLanding() {
    if (m_UIManager && m_UIManager->HasPanel(typeid(UI::GamePanel)))
        m_UIManager->GetPanel<UI::GamePanel>()->OnFirstPlaygroundLanding();
    m_holeScore = GameManager::HoleScores::None;
}

void MainSceneManager::OtherPlaygroundLanding() {
    if (m_UIManager && m_UIManager->HasPanel(typeid(UI::GamePanel)))
        m_UIManager->GetPanel<UI::GamePanel>()->OnOtherPlaygroundLanding();
    else
        StopGame();  // no in-round screen to offer a retry: the missed putt ends the round
}

void MainSceneManager::OnHoleLanding(GameManager::HoleScores score) {
    if (m_UIManager && m_UIManager->HasPanel(typeid(UI::GamePanel)))
        m_UIManager->GetPanel<UI::GamePanel>()->OnHoleLanding(score);
    // Stored even without an in-round screen, since the end panel reads it later.
    m_holeScore = score;
}

void MainSceneManager::HideScore() {
    if (m_mainPanel) m_mainPanel->HideUI();
}

void MainSceneManager::OnGameOver() {
    // Zero is a special argument here: it makes AddDiamonds credit the diamonds earned in the
    // round and save the store.
    AddDiamonds(0);
    if (!m_gameManager) return;
    if (auto* end = TryOpenPanel<UI::EndGamePanel>())
        end->SetScore(m_gameManager->GetScore(), m_gameManager->lastEarnedCoins(), 0, m_holeScore,
                      m_landingElementType);
    else
        ResetGame();  // no end-of-round screen: the next round follows at once
    // A consumable ball loses one launch; the last one falls back to the golden ball.
    GameDatas& datas = ApplicationManager::datas();
    const int ball = datas.selectedBallId();
    // Permanently unlocked balls are not used up. With two launches left RemoveBall gives 1 and
    // the selection stays; with one left it gives 0 and the selection changes. The tests run left
    // to right, so nothing is removed unless the first two hold.
    if (!datas.IsBallUnlocked(ball) && datas.GetBallCount(ball) > 0 && datas.RemoveBall(ball) == 0) {
        datas.SetSelectedBallId(kGoldenBallId);
        datas.SaveDatas();
    }
}

// --- Between rounds ---

void MainSceneManager::ResetGame() {
    if (!m_gameManager) return;
    // The result is carried through the coroutine to MaybeAskForRating, where true suppresses the
    // rating request.
    const bool isFirstGoldenBall = m_gameManager->ResetGame();
    if (m_UIManager && m_UIManager->HasPanel(typeid(UI::EndGamePanel))) m_UIManager->GetPanel<UI::EndGamePanel>()->Close();
    StartCoroutine(WaitToCloseEndPanel(0.5f, isFirstGoldenBall));
    if (m_mainPanel) m_mainPanel->ResetGame();
}

// Finishes the reset after the delay: closes the end panel, makes the menu the root again, then
// offers at most one of the gift and the rating request.
engine::Routine MainSceneManager::WaitToCloseEndPanel(float time, bool isFirstGoldenBall) {
    co_await engine::WaitForSeconds{time};
    if (AUIManager* ui = m_UIManager) {
        if (ui->HasPanel(typeid(UI::EndGamePanel))) ui->ClosePanel<UI::EndGamePanel>();
        ui->OpenPanel<UI::FakeMainPanel>(true, false);
        ui->SetCurrentPanelAsRoot();
    }
    if (!GiveGoldenBallGift()) MaybeAskForRating(isFirstGoldenBall);
    // These flags describe only the interval between two rounds. They are cleared after
    // MaybeAskForRating has read them; clearing them earlier would let the request appear right
    // after an unlock or a planet change.
    m_worldChange = false;
    characterUnlocked = false;
    newWorldUnlocked = false;
    rewardedShown = false;
}

// After the fourth round of a later run, a golden-ball launch for a player who never tried one.
bool MainSceneManager::GiveGoldenBallGift() {
    GameDatas& datas = ApplicationManager::datas();
    // Returns before the counter is touched, so resets in a first session do not count towards the
    // gift.
    if (datas.alreadyUsedAGoldenBall() || datas.sessionCount() < 2) return false;
    if (++m_sessionShotCount < kGoldenBallGiftRound) return false;
    datas.AddBalls(kGoldenBallId, 1);
    datas.SetSelectedBallId(kGoldenBallId);
    TryOpenPopup<UI::GoldenBallPopup>();
    // Comes after the new selection is stored, so the round controller is refreshed with the
    // golden ball already selected.
    UpdateBall();
    return true;
}

void MainSceneManager::MaybeAskForRating(bool isFirstGoldenBall) {
    // No request right after a planet change, an unlock or the first golden ball.
    if (m_worldChange || newWorldUnlocked || characterUnlocked || isFirstGoldenBall) return;
    if (engine::Time::realtimeSinceStartup() <= ratingPromptMinRealtime) return;
    if (!ApplicationManager::canWatchRewardedVideo()) return;
    // Stored counts 0, 1 and 2 still allow a request; from 3 on it is never made.
    if (rewardedShown || ApplicationManager::datas().ratingPromptShown() > 2) return;
    // The elapsed time is passed in hours: 5400 seconds become 1.5. The popup opens only if the
    // prompt calls back.
    ApplicationManager::ratingPrompt().ShowIfAllowed(engine::Time::realtimeAsDouble() / 3600.0,
                                                     [this] { TryOpenPopup<UI::RatingPopup>(); });
}

// --- Currencies and missions ---

void MainSceneManager::AddMissionCurrency(int value, Types::GiftType rewardType) {
    GameDatas& datas = ApplicationManager::datas();
    switch (rewardType) {
        case Types::GiftType::Diamond:
            AddDiamonds(value);
            UpdateCurrencies();
            break;
        case Types::GiftType::Gold:
            // A negative int cast to uint64_t would become a huge amount, -1 turning into the
            // largest value, so anything below one counts as zero.
            AddCoins(value > 0 ? static_cast<uint64_t>(value) : 0);
            UpdateCurrencies();
            break;
        case Types::GiftType::GoldenBall:
            datas.AddBalls(kGoldenBallId, 1);
            if (m_mainPanel) m_mainPanel->OnGoldenBallPurchase(value);
            break;
        case Types::GiftType::Character:
            datas.UnlockMissionCharacter(value);
            if (OnMissionCharacterUnlocked.HasHandlers()) OnMissionCharacterUnlocked.Invoke(value);
            break;
        default:
            break;
    }
}

void MainSceneManager::UpdateMissionValue(int missionIndex, int value, bool addValue) {
    GameDatas& datas = ApplicationManager::datas();
    const int current = datas.GetMissionProgression(missionIndex);
    // Additive missions accumulate, the others keep their best result. With 5 stored and 3
    // reported, the first gives 8 and the second stays at 5.
    const int next = addValue ? current + value : std::max(current, value);
    datas.UpdateMission(missionIndex, datas.GetMissionLevel(missionIndex), next, false);
    // The push state records that the player has been told, so a claimable mission is announced
    // once even though its progress keeps being reported.
    if (!datas.GetMissionClaimState(missionIndex) || datas.GetMissionPushState(missionIndex)) return;
    if (OnMissionCanBeClaimed.HasHandlers()) OnMissionCanBeClaimed.Invoke();
    // Set whether or not a banner exists, so a scene without one does not raise the event again on
    // the next update.
    datas.SetMissionPushState(missionIndex, true);
    const auto& missions = ApplicationManager::assets().missions;
    UI::MissionNotificationPopup* banner = m_gameManager ? m_gameManager->missionClearPopup : nullptr;
    if (banner && missionIndex >= 0 && missionIndex < static_cast<int>(missions.size())) {
        banner->gameObject()->SetActive(true);
        banner->CompletedMission(missions[static_cast<size_t>(missionIndex)], missionIndex);
    }
}

// Balances saturate at the largest value instead of wrapping round to a small one.
void MainSceneManager::AddCoins(uint64_t coinGain) {
    GameDatas& datas = ApplicationManager::datas();
    const uint64_t coins = datas.coins();
    // Computing the remaining room first avoids an overflowing sum. With room for 10 and a gain of
    // 25, only 10 are added and the balance ends exactly at the maximum.
    const uint64_t room = std::numeric_limits<uint64_t>::max() - coins;
    if (coinGain > room && !m_coinOverflowLogged) {
        engine::Log::Warning("MainSceneManager: coin balance saturated at its largest value");
        m_coinOverflowLogged = true;
    }
    datas.SetCoins(coins + std::min(coinGain, room));
    ApplicationManager::SaveGameDatas();
}

// A gain of zero stands for the diamonds earned in the last round, or nothing without a round
// controller. Negative gains reduce the balance.
void MainSceneManager::AddDiamonds(int diamondGain) {
    GameDatas& datas = ApplicationManager::datas();
    const int gain = diamondGain == 0 && m_gameManager ? m_gameManager->lastEarnedDiamonds() : diamondGain;
    // Summed in 64 bits so the clamp sees the true result: 2147483640 plus 20 is stored as
    // 2147483647.
    const int64_t next = static_cast<int64_t>(datas.diamonds()) + gain;
    datas.SetDiamonds(static_cast<int>(std::clamp<int64_t>(next, std::numeric_limits<int>::min(),
                                                           std::numeric_limits<int>::max())));
    ApplicationManager::SaveGameDatas();
}

void MainSceneManager::UpdateCurrencies() {
    if (!m_mainPanel) return;
    m_mainPanel->CoinPurchase();
    m_mainPanel->DiamondPurchase();
}

void MainSceneManager::ResetFreeGift() {
    if (m_mainPanel) m_mainPanel->ResetFreeGift();
}

// --- Forwarded to the round controller ---

void MainSceneManager::StopGame() {
    // Cleared before the call, so a game over raised from within StopGame reports no hole score.
    m_holeScore = GameManager::HoleScores::None;
    if (m_gameManager) m_gameManager->StopGame();
}

void MainSceneManager::OneMoreChance() {
    if (m_gameManager) m_gameManager->OneMoreChance();
}

void MainSceneManager::UpdateBasketer() {
    if (m_gameManager) m_gameManager->UpdateBasketer();
}

void MainSceneManager::UpdateBall() {
    if (m_gameManager) m_gameManager->UpdateBall();
}

void MainSceneManager::TutoPlaygroundShot(engine::Vector2 axis, bool isThumbDown) {
    if (m_gameManager) m_gameManager->PreparePlaygroundShot(axis, isThumbDown);
}

// A scale that mirrors along x by the basketer's sign and leaves y and z at 1; without a round
// controller it is unmirrored.
engine::Vector3 MainSceneManager::GetBasketerDirection() const {
    const float s = m_gameManager ? static_cast<float>(m_gameManager->GetBasketerScaleSign()) : 1.f;
    return {s, 1.f, 1.f};
}

// --- Navigation ---

void MainSceneManager::OpenClubHouse() { TryOpenPanel<UI::ClubHousePanel>(); }
void MainSceneManager::OpenMissionPanel() { TryOpenPanel<UI::MissionPanel>(); }
void MainSceneManager::OpenShop() { TryOpenPanel<UI::ShopPanel>(); }
void MainSceneManager::OpenSettingsPanel() { TryOpenPanel<UI::SettingsPanel>(); }
void MainSceneManager::OpenOrbitPanel() { TryOpenPanel<UI::OrbitPanel>(); }
void MainSceneManager::OpenGiftWheelPopup() { TryOpenPopup<UI::GiftWheelPopup>(); }

void MainSceneManager::OpenPlanetQuitPopup(int worldId) {
    if (auto* popup = TryOpenPopup<UI::PlanetQuitPopup>()) popup->Initialize(worldId);
}

void MainSceneManager::OpenJackpotPopup(uint64_t lastEarnedCoins) {
    if (auto* popup = TryOpenPopup<UI::JackpotPopup>()) popup->SetLastEarnedCoin(lastEarnedCoins);
}

// --- Planet changes ---

// A planet outside the catalog is never selected: the world could not be built.
bool MainSceneManager::IsPlanetInCatalog(int worldId) {
    return worldId >= 0 && worldId < static_cast<int>(ApplicationManager::assets().planets.size());
}

// Travels to the planet after the selected one. The selection must be stored first: upgrade levels
// and the distance goal are read from the selected planet, and UpdateWorld later reads the
// selection again from the store.
void MainSceneManager::OnNextWorld() {
    GameDatas& datas = ApplicationManager::datas();
    const int next = datas.selectedWorldId() + 1;
    if (!IsPlanetInCatalog(next)) {
        engine::Log::Warning("MainSceneManager: no planet after the last one; travel ignored");
        return;
    }
    // Keeps the rating request away from the reset that ends this journey; WaitToCloseEndPanel
    // clears it.
    m_worldChange = true;
    datas.UnlockWorld(next);
    datas.SetSelectedWorldId(next);
    if (m_mainPanel) m_mainPanel->RefreshUpgradeButtons();
    UpdateDistance(0);
    ApplicationManager::SaveGameDatas();
    FadeToBlackAndTravel();
}

void MainSceneManager::OnWorldChange(int worldId) {
    if (!IsPlanetInCatalog(worldId)) {
        engine::Log::Warning(engine::Log::Str("MainSceneManager: planet ", worldId, " is not in the catalog; travel ignored"));
        return;
    }
    m_worldChange = true;
    GameDatas& datas = ApplicationManager::datas();
    datas.UnlockWorld(worldId);
    // Indexing the planet list is valid here because the catalog check above has already rejected
    // ids outside it.
    AnalyticsManager::NewDesignEvent("world_unlock", "type",
                                     ApplicationManager::assets().planets[static_cast<size_t>(worldId)].name, false);
    datas.SetSelectedWorldId(worldId);
    if (m_mainPanel) m_mainPanel->RefreshUpgradeButtons();
    UpdateDistance(0);
    ApplicationManager::SaveGameDatas();
    if (m_UIManager && m_UIManager->HasPanel(typeid(UI::ClubHousePanel)))
        m_UIManager->GetPanel<UI::ClubHousePanel>()->OnWorldUpdate();
    FadeToBlackAndTravel();
}

// Declining to travel still unlocks the next planet, if the catalog has one, but leaves the
// selection alone. There is no fade or rebuild, only the end of the orbit and a round reset.
void MainSceneManager::OnWorldStay() {
    GameDatas& datas = ApplicationManager::datas();
    const int next = datas.selectedWorldId() + 1;
    if (IsPlanetInCatalog(next)) datas.UnlockWorld(next);
    ApplicationManager::SaveGameDatas();
    if (m_gameManager) m_gameManager->StopOrbit();
    StartCoroutine(WaitForReset());
}

void MainSceneManager::OnWorldUpdate() {
    if (m_gameManager) m_gameManager->StopOrbit();
}

void MainSceneManager::FadeToBlackAndTravel() {
    // The callback may run after this object has been destroyed, so the id is copied and checked
    // before this is used.
    const uint64_t id = GetInstanceID();
    Game::UI::BlackScreen::Show(kFadeSeconds, [this, id] {
        if (engine::Object::IsAlive(id)) StartCoroutine(UpdateWorld());
    });
}

engine::Routine MainSceneManager::UpdateWorld() {
    const auto& planets = ApplicationManager::assets().planets;
    const int world = ApplicationManager::datas().selectedWorldId();
    const std::string name =
        world >= 0 && world < static_cast<int>(planets.size()) ? planets[static_cast<size_t>(world)].name : "";
    Game::UI::LoadingScreen::Show("Travelling to " + name + "...");
    // Lets some frames pass with the loading screen up before the rebuild starts.
    co_await engine::WaitForSeconds{0.1f};
    if (m_gameManager) {
        m_gameManager->UpdateWorld();
        m_gameManager->StopOrbit();
    }
    // Runs alongside this routine rather than being awaited. The reset comes after about 0.05
    // seconds and the screens begin to hide at about 0.55, so the mission update at 1.5 can show
    // its banner over the visible planet.
    StartCoroutine(WaitForReset());
    co_await engine::WaitForSeconds{1.5f};
    UpdateMissionValue(static_cast<int>(Types::MissionType::new_planet), 1, true);
}

engine::Routine MainSceneManager::WaitForReset() {
    co_await engine::WaitForSeconds{0.05f};
    ResetGame();
    // The same half second that ResetGame gives WaitToCloseEndPanel, so the menu is restored at
    // about the time the black screen starts to fade.
    co_await engine::WaitForSeconds{0.5f};
    if (m_mainPanel) m_mainPanel->ShowUI();
    Game::UI::BlackScreen::Hide(kFadeSeconds);
    Game::UI::LoadingScreen::Hide();
}

// --- Rewarded videos ---

void MainSceneManager::ShowRewarded(RewardedHandler adEvent, bool showLoadingScreen, bool openLoadingScreen) {
    if (!ApplicationManager::canWatchRewardedVideo()) return;
    if (showLoadingScreen) {
        if (openLoadingScreen) {
            Game::UI::LoadingScreen::Show("");
            // The loading screen goes away after this time whatever the ad does, so a missing ad
            // event cannot leave it up.
            StartCoroutine(HideLoadingScreenAfter(kRewardedLoadingScreenSeconds));
        } else if (m_UIManager) {
            m_UIManager->OpenProcessingPopup("Loading ad...");
        }
    }
    // The handler is moved into the callback, which owns it for as long as the ad service keeps
    // the callback. An empty handler is accepted.
    AdsManagement::AdsManager::ShowRewardedVideo([handler = std::move(adEvent)](AdsManagement::RewardedVideoEvent e) {
        if (handler) handler(e);
    });
}

engine::Routine MainSceneManager::HideLoadingScreenAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    Game::UI::LoadingScreen::Hide();
}

// --- Goals ---

engine::Vector2 MainSceneManager::GetDistanceFromUnlock(int distance) const {
    const auto& goals = ApplicationManager::config().game.characterUnlockDistance;
    // Without goals, last would be -1 and the clamp below would have its upper bound under its
    // lower one.
    if (goals.empty()) return {0.f, 1.f};
    const GameDatas& datas = ApplicationManager::datas();
    const int last = static_cast<int>(goals.size()) - 1;
    // Once the last goal is passed the stored index equals the list size, so it is held at the
    // final goal, which keeps the lookup in range.
    const int g = std::clamp(datas.GetWorldCurrentGoal(datas.selectedWorldId()), 0, last);
    const float p = static_cast<float>(distance) / goals[static_cast<size_t>(g)];
    return {std::clamp(p, 0.f, 1.f), 1.f};
}

// The highest goal index, not the number of goals; -1 when the list is empty.
int MainSceneManager::GetMaxCharacterUnlock() const {
    return static_cast<int>(ApplicationManager::config().game.characterUnlockDistance.size()) - 1;
}

bool MainSceneManager::IsLastPlanet() const {
    return ApplicationManager::datas().selectedWorldId() + 1 ==
           static_cast<int>(ApplicationManager::assets().planets.size());
}

// True once the goals are all finished, not while the last one is in progress: with three goals,
// indices 0 to 2 give false and 3 gives true.
bool MainSceneManager::IsLastPlanetGoal() const {
    const GameDatas& datas = ApplicationManager::datas();
    return datas.GetWorldCurrentGoal(datas.selectedWorldId()) >=
           static_cast<int>(ApplicationManager::config().game.characterUnlockDistance.size());
}

bool MainSceneManager::IsNextWordUnlocked() const {
    return ApplicationManager::datas().IsWorldUnlocked(ApplicationManager::datas().selectedWorldId() + 1);
}

}  // namespace Game::Scene::MainScene
