#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Automation/ReportFile.h"
#include "Game/GameManager.h"
#include "engine/core/Component.h"

namespace Game::Automation {

// The --report file: one JSON entry per finished round, in the order played,
// {"rounds": [{"score": 412, "holeScore": "Eagle", "lastEarnedCoins": 330, "landing": "Playground",
// "perfect": true, "putts": 0, "distance": 412, "stop": "StopInHole"}, ...]}.
// `distance` is the signed distance in feet; `stop` is how the ball's last stop came about
// ("Stop", "StopInWater", "StopInPlayground" or "StopInHole"). The store's values follow, read once
// the round is over (when the next drive starts, or at quit): `coins` and `levels` ([strength,
// speed, bounce]) of the selected planet, `diamonds`, `world` (the selected planet) and `goal`
// (its goal index), `coinsEarned` and `coinsSpent` (every rise and fall of the selected planet's
// balance since the previous entry was read: the round's pay, gifts and rewards, upgrades bought;
// a change of planet is neither), `paid` (what the end-of-round panel paid for the round, its
// hole, video and jackpot multipliers applied: the round's own share of `coinsEarned`), `ball`
// (the selected ball) and `drive` ({"world", "goal", "levels"}: the same values as the round's own
// drive started; an orbit drive and a travel may come between the previous entry and this one);
// then `screens`, the class names
// of the panels and popups opened since the previous round, in order (the end-of-round screens of
// a round count toward it). With --monkey, `violations` counts the invariant violations seen
// since the start. The file grows after every round and is brought up to date at quit; each
// write leaves a complete document, so the file holds every round reported whenever the process
// ends, and a reader can follow a run's progress by it. The same rounds give the same bytes.
class RoundReportWriter : public engine::Component {
public:
    // Creates the writer on an object that lives across scenes.
    static RoundReportWriter* Install(std::string path);

    struct Entry {
        GameManager::RoundReport report;
        int distance = 0;
        std::string stop;
        uint64_t coins = 0;
        int diamonds = 0;
        int world = 0;
        int goal = 0;
        int levels[3] = {0, 0, 0};
        // The store's values when the round's drive started.
        struct Drive {
            int world = 0;
            int goal = 0;
            int levels[3] = {0, 0, 0};
        } drive;
        uint64_t coinsEarned = 0;
        uint64_t coinsSpent = 0;
        uint64_t paid = 0;
        int ball = 0;
        std::vector<std::string> screens;
        int violations = -1;  // invariant violations so far, with --monkey; -1 leaves the field out
    };

    std::string path;
    const std::vector<Entry>& entries() const { return m_entries; }

    static std::string Format(const std::vector<Entry>& entries);
    static std::string FormatEntry(const Entry& entry);
    // The stop that ended a round, from the controller's end state.
    static const char* StopKind(const GameManager& gameManager);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationQuit() override;

private:
    void OnRoundReport(const GameManager::RoundReport& report);
    void OnScreenOpened(const std::string& name);
    void OnCoinsCollected(uint64_t coins);
    // Reads the store's values into the last entry; it takes no more screens after that.
    void CloseLastEntry();
    static Entry::Drive ReadDrive();
    // Adds the balance's change since the last look to the earned or spent coins.
    void TrackCoins();
    void Write();

    std::vector<Entry> m_entries;
    std::unique_ptr<ReportFile> m_file;
    std::string m_filePath;
    std::vector<std::string> m_pendingScreens;  // opened before the current round's report
    bool m_lastEntryOpen = false;
    bool m_wasPlaying = false;
    const GameManager* m_gameManager = nullptr;
    uint64_t m_gameManagerId = 0;
    bool m_writeFailing = false;
    Entry::Drive m_drive;  // of the drive under way or last started
    bool m_coinsTracked = false;
    int m_coinsWorld = 0;
    uint64_t m_lastCoins = 0;
    uint64_t m_coinsEarned = 0;
    uint64_t m_coinsSpent = 0;
};

}  // namespace Game::Automation
