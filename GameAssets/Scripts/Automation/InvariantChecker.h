#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

class GameManager;
namespace Game::Scene {
class ASceneManager;
}

namespace Game::Automation {

// Checks, at the start of every frame (the previous frame's destructions done), what must hold
// whatever the player presses: balances never wrap, the selected planet, character and ball
// exist and are usable, the stored catalog indexes are valid, at most one popup is shown and the
// current panel is not a closed one, no timed routine outlives its owner and no tween its target
// object, the gift wheel's cooldown stays within [0, 4 h] (stored and shown), the jackpot gauge
// within [0, its rounds], the settings' volumes within [0, 1], no shot ends with the ball buried in the planet, and the
// game answers input again within ten seconds of game time. Each violation is logged as one line with the frame and the
// state when it begins, and counted; one that persists counts once.
class InvariantChecker : public engine::Component {
public:
    enum class Invariant {
        Balances,
        Selection,
        CatalogIndexes,
        Popups,
        CurrentPanel,
        RoutineOwners,
        TweenTargets,
        Stuck,
        GiftWheelCooldown,
        JackpotGauge,
        Volumes,
        Buried,
        Count
    };
    static constexpr float stuckSeconds = 10.f;

    // Creates the checker on an object that lives across scenes.
    static InvariantChecker* Install();
    // The checker of this run, if any (the report reads its count).
    static InvariantChecker* instance() { return s_instance; }

    int violations() const { return m_violations; }
    int violations(Invariant which) const { return m_counts[static_cast<size_t>(which)]; }
    static const char* Name(Invariant which);

    // Runs every check once now (the frame hook calls this).
    void CheckAll();

    // Game time without an input target, in seconds; for tests.
    float secondsWithoutInput() const { return m_secondsWithoutInput; }

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void Report(Invariant which, bool violated, const std::string& what);
    std::string State() const;
    std::string CheckBalances() const;
    std::string CheckSelection() const;
    std::string CheckCatalogIndexes() const;
    std::string CheckPopups() const;
    std::string CheckCurrentPanel() const;
    std::string CheckGiftWheelCooldown() const;
    std::string CheckJackpotGauge() const;
    std::string CheckVolumes() const;
    std::string CheckBuried() const;
    std::string CheckRoutineOwners(const std::unordered_set<const void*>& live) const;
    std::string CheckTweenTargets(const std::unordered_set<const void*>& live) const;
    bool AnswersInput();
    template <typename T>
    T* Find(T*& cached, uint64_t& id) const;

    static inline InvariantChecker* s_instance = nullptr;
    engine::Runtime::HookId m_hook = 0;
    bool m_hooked = false;
    int m_violations = 0;
    std::array<int, static_cast<size_t>(Invariant::Count)> m_counts{};
    std::array<bool, static_cast<size_t>(Invariant::Count)> m_active{};
    mutable uint64_t m_sceneManagerId = 0;
    mutable Scene::ASceneManager* m_sceneManager = nullptr;
    mutable uint64_t m_gameManagerId = 0;
    mutable GameManager* m_gameManager = nullptr;
    float m_secondsWithoutInput = 0.f;
    float m_sinceInputLook = 0.f;
    int m_framesToRoutineLook = 0;
    // The live components and objects at the previous look: a tween target among them that is
    // gone now was destroyed under its tween (targets of other kinds are never in it).
    std::unordered_set<const void*> m_lastLive;
};

}  // namespace Game::Automation
