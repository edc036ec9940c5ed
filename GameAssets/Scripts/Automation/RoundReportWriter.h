#pragma once
#include <string>
#include <vector>

#include "Game/GameManager.h"
#include "engine/core/Component.h"

namespace Game::Automation {

// The --report file: one JSON entry per finished round, in the order played,
// {"rounds": [{"score": 412, "holeScore": "Eagle", "lastEarnedCoins": 330, "landing": "Playground",
// "perfect": true, "putts": 0, "distance": 412, "stop": "StopInHole"}, ...]}.
// `distance` is the signed distance in feet; `stop` is how the ball's last stop came about
// ("Stop", "StopInWater", "StopInPlayground" or "StopInHole"). The file is rewritten atomically
// after every round and at quit, so it is complete whenever the process ends. The same rounds
// give the same bytes.
class RoundReportWriter : public engine::Component {
public:
    // Creates the writer on an object that lives across scenes.
    static RoundReportWriter* Install(std::string path);

    struct Entry {
        GameManager::RoundReport report;
        int distance = 0;
        std::string stop;
    };

    std::string path;
    const std::vector<Entry>& entries() const { return m_entries; }

    static std::string Format(const std::vector<Entry>& entries);
    // The stop that ended a round, from the controller's end state.
    static const char* StopKind(const GameManager& gameManager);

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { Write(); }

private:
    void OnRoundReport(const GameManager::RoundReport& report);
    void Write();

    std::vector<Entry> m_entries;
    bool m_writeFailing = false;
};

}  // namespace Game::Automation
