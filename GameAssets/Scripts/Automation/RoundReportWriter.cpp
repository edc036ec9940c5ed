/*
 * Collects one entry per finished round from game events and a per-frame poll of the store, then
 * hands the list to a ReportFile. A round report appends an entry and leaves it open: screens and
 * panel payments go to it until the next drive starts, another report arrives or the application
 * quits. Closing it copies in the store's values, after which its text no longer changes.
 * m_lastEntryOpen ties these steps together: it routes the events and tells Write how many entries
 * are final, so an entry must be closed before another is appended.
 */
#include "Automation/RoundReportWriter.h"

#include <nlohmann/json.hpp>

#include "ApplicationManager.h"
#include "Automation/InvariantChecker.h"
#include "Automation/ReportFile.h"
#include "Game/Entities/Ball.h"
#include "Scene/MainScene/UI/Panels/EndGamePanel.h"
#include "UI/AUIManager.h"
#include "UI/RewardedVideoPlaceholder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace Game::Automation {

namespace {
constexpr const char* kReportKey = "rounds";

GameManager* FindGameManager() {
    engine::Scene* scene = engine::SceneManager::Instance().GetActiveScene();
    if (!scene) return nullptr;
    for (engine::GameObject* root : scene->GetRootGameObjects())
        if (auto* gm = root->GetComponentInChildren<GameManager>(true)) return gm;
    return nullptr;
}
}  // namespace

// The path is assigned after the component is added, so Awake must not depend on it. With an empty
// path entries are still collected, but Write does nothing.
RoundReportWriter* RoundReportWriter::Install(std::string path) {
    engine::GameObject* object = engine::GameObject::Create("RoundReportWriter");
    engine::Object::DontDestroyOnLoad(object);
    auto* writer = object->AddComponent<RoundReportWriter>();
    writer->path = std::move(path);
    return writer;
}

void RoundReportWriter::Awake() {
    GameManager::onRoundReport.Add(this, &RoundReportWriter::OnRoundReport);
    UI::AUIManager::onScreenOpened.Add(this, &RoundReportWriter::OnScreenOpened);
    UI::RewardedVideoPlaceholder::onOpened.Add(this, &RoundReportWriter::OnScreenOpened);
    Scene::MainScene::UI::EndGamePanel::onCoinsCollected.Add(this, &RoundReportWriter::OnCoinsCollected);
}

// The events are static and outlive this object, so a subscription left behind would call into a
// destroyed writer.
void RoundReportWriter::OnDestroy() {
    GameManager::onRoundReport.RemoveOwner(this);
    UI::AUIManager::onScreenOpened.RemoveOwner(this);
    UI::RewardedVideoPlaceholder::onOpened.RemoveOwner(this);
    Scene::MainScene::UI::EndGamePanel::onCoinsCollected.RemoveOwner(this);
}

// The last round has no following drive to close it, so it is closed here, before the write that
// makes it final and the sync that follows.
void RoundReportWriter::OnApplicationQuit() {
    CloseLastEntry();
    Write();
    if (m_file) m_file->Sync();
}

// A new drive closes the previous round's entry.
void RoundReportWriter::Update() {
    TrackCoins();
    // The cached pointer may outlive its object, so the stored instance id is tested before the
    // pointer is used; a dead or absent manager is looked up again.
    if (!m_gameManager || !engine::Object::IsAlive(m_gameManagerId)) {
        m_gameManager = FindGameManager();
        m_gameManagerId = m_gameManager ? m_gameManager->GetInstanceID() : 0;
    }
    const bool playing = m_gameManager && m_gameManager->isPlaying();
    // Only the change from not playing to playing counts as a drive start. The values are kept in
    // m_drive because the round's own entry does not exist until its report arrives.
    if (playing && !m_wasPlaying) m_drive = ReadDrive();
    if (playing && !m_wasPlaying && m_lastEntryOpen) {
        CloseLastEntry();
        Write();
    }
    m_wasPlaying = playing;
}

void RoundReportWriter::OnScreenOpened(const std::string& name) {
    if (m_lastEntryOpen)
        m_entries.back().screens.push_back(name);
    else
        m_pendingScreens.push_back(name);
}

// A payment that arrives with no open entry is not counted as paid by any round.
void RoundReportWriter::OnCoinsCollected(uint64_t coins) {
    if (m_lastEntryOpen) m_entries.back().paid += coins;
}

RoundReportWriter::Entry::Drive RoundReportWriter::ReadDrive() {
    Entry::Drive drive;
    if (!ApplicationManager::isInitialized()) return drive;
    const GameDatas& datas = ApplicationManager::datas();
    drive.world = datas.selectedWorldId();
    drive.goal = datas.GetWorldCurrentGoal(drive.world);
    drive.levels[0] = datas.strengthLevel();
    drive.levels[1] = datas.speedLevel();
    drive.levels[2] = datas.bounceLevel();
    return drive;
}

// Looked at every frame: a purchase and a payment in the same frame would cancel out, which no
// screen does.
void RoundReportWriter::TrackCoins() {
    if (!ApplicationManager::isInitialized()) return;
    const GameDatas& datas = ApplicationManager::datas();
    const uint64_t coins = datas.coins();
    const int world = datas.selectedWorldId();
    // The first look, or the first after a change of world, only sets the baseline. In one world,
    // 100 to 430 adds 330 earned and 430 to 180 adds 250 spent; moving then to a world holding 50
    // adds nothing.
    if (m_coinsTracked && world == m_coinsWorld) {
        if (coins > m_lastCoins)
            m_coinsEarned += coins - m_lastCoins;
        else
            m_coinsSpent += m_lastCoins - coins;
    }
    m_coinsTracked = true;
    m_coinsWorld = world;
    m_lastCoins = coins;
}

void RoundReportWriter::CloseLastEntry() {
    if (!m_lastEntryOpen || m_entries.empty()) return;
    // Cleared before the store check, so an entry closes even without a store; its store fields
    // then keep their defaults and the running coin totals carry over to a later entry.
    m_lastEntryOpen = false;
    if (!ApplicationManager::isInitialized()) return;
    const GameDatas& datas = ApplicationManager::datas();
    Entry& e = m_entries.back();
    // Picks up a change made since the last Update, as this can also run from a round report or at
    // quit. A repeat look at an unchanged balance adds zero.
    TrackCoins();
    e.coinsEarned = m_coinsEarned;
    e.coinsSpent = m_coinsSpent;
    m_coinsEarned = m_coinsSpent = 0;
    e.ball = datas.selectedBallId();
    e.coins = datas.coins();
    e.diamonds = datas.diamonds();
    e.world = datas.selectedWorldId();
    e.goal = datas.GetWorldCurrentGoal(e.world);
    e.levels[0] = datas.strengthLevel();
    e.levels[1] = datas.speedLevel();
    e.levels[2] = datas.bounceLevel();
    if (const InvariantChecker* checker = InvariantChecker::instance()) e.violations = checker->violations();
}

// The first match wins. Buried comes first because Ball ends a buried putt through
// StopInPlayground and a buried drive through Stop, which would otherwise hide it.
const char* RoundReportWriter::StopKind(const GameManager& gm) {
    if (gm.m_ball && gm.m_ball->wasBuried()) return "Buried";
    if (gm.holeScore() != GameManager::HoleScores::None) return "StopInHole";
    if (gm.gameState() == GameManager::GameState::Playground) return "StopInPlayground";
    if (gm.m_ball && gm.m_ball->isInWater()) return "StopInWater";
    return "Stop";
}

void RoundReportWriter::OnRoundReport(const GameManager::RoundReport& report) {
    Entry entry;
    entry.report = report;
    entry.drive = m_drive;
    entry.distance = report.score;
    entry.stop = "Stop";
    if (const GameManager* gm = FindGameManager()) {
        entry.distance = gm->distance();
        entry.stop = StopKind(*gm);
    }
    // Does nothing if Update already closed the previous entry. It must precede push_back, since
    // it fills in whichever entry is last.
    CloseLastEntry();
    entry.screens = std::move(m_pendingScreens);
    m_pendingScreens.clear();
    m_entries.push_back(std::move(entry));
    m_lastEntryOpen = true;
    // Written at once so the round survives a crash; until the entry is closed, its store fields
    // hold their defaults, such as 0 coins.
    Write();
}

std::string RoundReportWriter::FormatEntry(const Entry& e) {
    // Ordered, so the fields read in the documented order.
    nlohmann::ordered_json j;
    j["score"] = e.report.score;
    j["holeScore"] = e.report.holeScoreName();
    j["lastEarnedCoins"] = e.report.lastEarnedCoins;
    j["landing"] = e.report.landingName();
    j["perfect"] = e.report.perfect;
    j["putts"] = e.report.putts;
    j["distance"] = e.distance;
    j["stop"] = e.stop;
    j["coins"] = e.coins;
    j["diamonds"] = e.diamonds;
    j["world"] = e.world;
    j["goal"] = e.goal;
    j["levels"] = {e.levels[0], e.levels[1], e.levels[2]};
    j["coinsEarned"] = e.coinsEarned;
    j["coinsSpent"] = e.coinsSpent;
    j["paid"] = e.paid;
    j["ball"] = e.ball;
    // The JSON library turns a braced list into an object when each element is a pair starting
    // with a string, so this becomes an object while the three levels stay an array.
    j["drive"] = {{"world", e.drive.world},
                  {"goal", e.drive.goal},
                  {"levels", {e.drive.levels[0], e.drive.levels[1], e.drive.levels[2]}}};
    j["screens"] = e.screens;
    if (e.violations >= 0) j["violations"] = e.violations;
    // Dumped without indentation, which keeps the entry on the single line ReportFile expects.
    return j.dump();
}

std::string RoundReportWriter::Format(const std::vector<Entry>& entries) {
    return ReportFile::Document(kReportKey, entries.size(), [&](size_t i) { return FormatEntry(entries[i]); });
}

void RoundReportWriter::Write() {
    if (path.empty()) return;
    // A changed path gets a fresh ReportFile, which has no settled items yet and so receives all
    // the entries.
    if (!m_file || m_filePath != path) {
        m_file = std::make_unique<ReportFile>(path, kReportKey);
        m_filePath = path;
    }
    // Every entry but an open last one is final: it is written once, and the file grows by the
    // new rounds only.
    const size_t settled = m_lastEntryOpen ? m_entries.size() - 1 : m_entries.size();
    std::string error;
    // With five entries and the last one open, settled is 4, so only the fifth may be rewritten
    // later. An open entry implies a non-empty list, so the subtraction cannot wrap.
    if (!m_file->Write(
            m_entries.size(), settled, [&](size_t i) { return FormatEntry(m_entries[i]); }, &error)) {
        // The whole report is written again after the next round; one line for the stretch.
        if (!m_writeFailing) engine::Log::Error(engine::Log::Str("report: cannot write '", path, "': ", error));
        m_writeFailing = true;
        return;
    }
    m_writeFailing = false;
}

}  // namespace Game::Automation
