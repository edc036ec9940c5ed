#include "Scene/MainScene/MainSceneManager.h"

#include <algorithm>

#include "ApplicationManager.h"
#include "Scene/MainScene/UI/Panels/MainPanel.h"

namespace Game::Scene::MainScene {

void MainSceneManager::Start() {
    Subscribe(true);
    SetSceneReady();
}

void MainSceneManager::OnDestroy() { Subscribe(false); }

void MainSceneManager::Subscribe(bool subscribe) {
    if (!m_gameManager || subscribe == m_subscribed) return;
    m_subscribed = subscribe;
    if (subscribe) m_gameManagerId = m_gameManager->GetInstanceID();
    if (!subscribe && !engine::Object::IsAlive(m_gameManagerId)) return;
    GameManager& gm = *m_gameManager;
    if (subscribe) {
        gm.onGameOver.Add(this, &MainSceneManager::OnGameOver);
        gm.onStartGame.Add(this, &MainSceneManager::StartGame);
        gm.onFirstPlaygroundLanding.Add(this, &MainSceneManager::FirstPlaygroundLanding);
        gm.onOtherPlaygroundLanding.Add(this, &MainSceneManager::OtherPlaygroundLanding);
        gm.onHoleLanding.Add(this, &MainSceneManager::OnHoleLanding);
        gm.onWorldLanding.Add(this, &MainSceneManager::WorldLanding);
        gm.onDistanceChange.Add(this, &MainSceneManager::UpdateDistance);
        return;
    }
    gm.onGameOver.RemoveOwner(this);
    gm.onStartGame.RemoveOwner(this);
    gm.onFirstPlaygroundLanding.RemoveOwner(this);
    gm.onOtherPlaygroundLanding.RemoveOwner(this);
    gm.onHoleLanding.RemoveOwner(this);
    gm.onWorldLanding.RemoveOwner(this);
    gm.onDistanceChange.RemoveOwner(this);
}

void MainSceneManager::StartGame() {
    if (m_mainPanel) m_mainPanel->OnStartGame();
}

void MainSceneManager::UpdateDistance(int distance) {
    if (m_mainPanel) m_mainPanel->UpdateCurrentDistance(GetDistanceFromUnlock(distance), distance);
}

void MainSceneManager::WorldLanding(WorldElement::WorldElementType type) {
    m_holeScore = GameManager::HoleScores::None;
    m_landingElementType = type;
}

void MainSceneManager::FirstPlaygroundLanding() { m_holeScore = GameManager::HoleScores::None; }

void MainSceneManager::OnHoleLanding(GameManager::HoleScores score) { m_holeScore = score; }

// A putt that missed: the in-round panel's give-up and retry offers are not part of the scene
// yet, so the round ends as a give-up once the player has seen where the ball stopped.
void MainSceneManager::OtherPlaygroundLanding() { StartCoroutine(GiveUpAfter(1.5f)); }

engine::Routine MainSceneManager::GiveUpAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    if (m_gameManager && m_gameManager->gameState() == GameManager::GameState::Playground) StopGame();
}

// The end-of-round screen is not part of the scene yet: the round's currencies are paid here
// and the next round follows at once.
void MainSceneManager::OnGameOver() {
    AddDiamonds(0);
    if (m_gameManager && m_gameManager->lastEarnedCoins() > 0)
        AddCoins(static_cast<uint64_t>(m_gameManager->lastEarnedCoins()));
    ResetGame();
}

void MainSceneManager::ResetGame() {
    if (!m_gameManager) return;
    const bool isFirstGoldenBall = m_gameManager->ResetGame();
    StartCoroutine(WaitToCloseEndPanel(0.5f, isFirstGoldenBall));
    if (m_mainPanel) m_mainPanel->ResetGame();
}

engine::Routine MainSceneManager::WaitToCloseEndPanel(float time, bool /*isFirstGoldenBall*/) {
    co_await engine::WaitForSeconds{time};
    m_holeScore = GameManager::HoleScores::None;
}

void MainSceneManager::UpdateMissionValue(int missionIndex, int value, bool addValue) {
    GameDatas& datas = ApplicationManager::datas();
    const int current = datas.GetMissionProgression(missionIndex);
    const int next = addValue ? current + value : std::max(current, value);
    datas.UpdateMission(missionIndex, datas.GetMissionLevel(missionIndex), next, false);
    if (datas.GetMissionClaimState(missionIndex) && !datas.GetMissionPushState(missionIndex)) {
        if (OnMissionCanBeClaimed.HasHandlers()) OnMissionCanBeClaimed.Invoke();
        datas.SetMissionPushState(missionIndex, true);
    }
}

void MainSceneManager::AddCoins(uint64_t coinGain) {
    GameDatas& datas = ApplicationManager::datas();
    datas.SetCoins(datas.coins() + coinGain);
    ApplicationManager::SaveGameDatas();
}

void MainSceneManager::AddDiamonds(int diamondGain) {
    GameDatas& datas = ApplicationManager::datas();
    const int gain = diamondGain == 0 && m_gameManager ? m_gameManager->lastEarnedDiamonds() : diamondGain;
    datas.SetDiamonds(datas.diamonds() + gain);
    ApplicationManager::SaveGameDatas();
}

void MainSceneManager::StopGame() {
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

engine::Vector3 MainSceneManager::GetBasketerDirection() const {
    const float s = m_gameManager ? static_cast<float>(m_gameManager->GetBasketerScaleSign()) : 1.f;
    return {s, 1.f, 1.f};
}

engine::Vector2 MainSceneManager::GetDistanceFromUnlock(int distance) const {
    const auto& goals = ApplicationManager::config().game.characterUnlockDistance;
    if (goals.empty()) return {0.f, 1.f};
    const GameDatas& datas = ApplicationManager::datas();
    const int last = static_cast<int>(goals.size()) - 1;
    const int g = std::clamp(datas.GetWorldCurrentGoal(datas.selectedWorldId()), 0, last);
    const float p = static_cast<float>(distance) / goals[static_cast<size_t>(g)];
    return {std::clamp(p, 0.f, 1.f), 1.f};
}

int MainSceneManager::GetMaxCharacterUnlock() const {
    return static_cast<int>(ApplicationManager::config().game.characterUnlockDistance.size()) - 1;
}

bool MainSceneManager::IsLastPlanet() const {
    return ApplicationManager::datas().selectedWorldId() + 1 ==
           static_cast<int>(ApplicationManager::assets().planets.size());
}

bool MainSceneManager::IsLastPlanetGoal() const {
    const GameDatas& datas = ApplicationManager::datas();
    return datas.GetWorldCurrentGoal(datas.selectedWorldId()) >=
           static_cast<int>(ApplicationManager::config().game.characterUnlockDistance.size());
}

bool MainSceneManager::IsNextWordUnlocked() const {
    return ApplicationManager::datas().IsWorldUnlocked(ApplicationManager::datas().selectedWorldId() + 1);
}

}  // namespace Game::Scene::MainScene
