/*
 * Watches the running game for states that should not occur and logs the start of each one. A hook
 * at the start of a frame runs the checks; they read the save, the interface, the ball, the
 * routines and the tweens, and return an empty string when their rule holds or a description when
 * it is broken. Those results go through one reporting step, which turns a lasting violation into
 * a single log line and counts it for the summary at quit. The same pass keeps the time since
 * anything last answered input, which the automatic player reads to end a hung run.
 */
#include "Automation/InvariantChecker.h"

#include <cstdio>
#include <unordered_set>
#include <vector>

#include "ApplicationManager.h"
#include "Automation/AutoPlayer.h"
#include "Game/Entities/Ball.h"
#include "Game/GameManager.h"
#include "Game/ShotArea.h"
#include "Scene/ASceneManager.h"
#include "Scene/MainScene/UI/Popup/GiftWheel/GiftWheelPopup.h"
#include "UI/AUIManager.h"
#include "UI/AUIPanel.h"
#include "UI/AUIPopup.h"
#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game::Automation {

using engine::Log;

namespace {
// A coin balance this large is a subtraction that went below zero.
constexpr uint64_t kWrappedCoins = uint64_t{1} << 62;
// Looking for a reachable input target raycasts every button: twice a second is enough.
constexpr float kInputLookSeconds = 0.5f;
// The look at routine and tween owners puts every component and object into a set, too much work
// for each frame, so it runs on one check in thirty.
constexpr int kRoutineLookFrames = 30;

// Tests the object's own switch, not its parents': a popup left on under a hidden parent still
// counts as shown.
bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }

// The screen point of a button is one a finger reaches: on the screen, nothing drawn over it.
bool Reachable(engine::Button* button) {
    // The raycast below is the costly part, so hidden and disabled buttons are dropped first.
    if (!button->gameObject()->activeInHierarchy() || !button->interactable()) return false;
    const auto* rect = button->gameObject()->GetComponent<engine::RectTransform>();
    if (!rect) return false;
    // Corners 0 and 2 are diagonal opposites, so their mean is the centre.
    const auto corners = rect->GetWorldCorners();
    const engine::Vector2 centre = engine::Canvas::ReferencePoint((corners[0] + corners[2]) * 0.5f);
    if (!AutoPlayer::IsOnScreen(centre)) return false;
    engine::GameObject* hit = engine::EventSystem::Instance().Raycast(engine::Canvas::CanvasPoint(centre));
    // The hit may be a label or an image inside the button, so the nearest button above it is
    // compared. Another button or a cover drawn on top gives a different answer.
    return hit && hit->GetComponentInParent<engine::Button>() == button;
}
}  // namespace

// The object has to outlive scene changes, or the counts and the input timer would be lost with
// the first scene.
InvariantChecker* InvariantChecker::Install() {
    engine::GameObject* object = engine::GameObject::Create("InvariantChecker");
    engine::Object::DontDestroyOnLoad(object);
    return object->AddComponent<InvariantChecker>();
}

// These words appear in the violation lines and in the totals at quit. Count only sizes the
// enumeration, so it shares the fallback with values outside it.
const char* InvariantChecker::Name(Invariant which) {
    switch (which) {
        case Invariant::Balances:
            return "balances";
        case Invariant::Selection:
            return "selection";
        case Invariant::CatalogIndexes:
            return "catalog indexes";
        case Invariant::Popups:
            return "popups";
        case Invariant::CurrentPanel:
            return "current panel";
        case Invariant::RoutineOwners:
            return "routine owners";
        case Invariant::TweenTargets:
            return "tween targets";
        case Invariant::Stuck:
            return "stuck screen";
        case Invariant::GiftWheelCooldown:
            return "gift wheel cooldown";
        case Invariant::JackpotGauge:
            return "jackpot gauge";
        case Invariant::Volumes:
            return "volumes";
        case Invariant::Buried:
            return "buried ball";
        case Invariant::Count:
            break;
    }
    return "?";
}

void InvariantChecker::Awake() {
    s_instance = this;
    // At the start of a frame: what the previous frame destroyed is gone by then.
    m_hook = engine::Runtime::Instance().AddHook(engine::Phase::EarlyUpdate, [this] { CheckAll(); });
    // Remembered so that OnDestroy removes a hook only when one was added.
    m_hooked = true;
}

// The hook's lambda holds this pointer, so it must be removed here or the next frame would call
// into a destroyed checker.
void InvariantChecker::OnDestroy() {
    if (m_hooked) engine::Runtime::Instance().RemoveHook(m_hook);
    m_hooked = false;
    // If another checker has since registered itself, its pointer is left in place.
    if (s_instance == this) s_instance = nullptr;
}

// Builds the list of kinds with its opening bracket on the first entry and closes it in the log
// call. Two balance violations and one of popups give "invariants: 3 violations (balances 2,
// popups 1)"; a run without any gives "invariants: 0 violations".
void InvariantChecker::OnApplicationQuit() {
    std::string kinds;
    for (size_t i = 0; i < m_counts.size(); ++i)
        if (m_counts[i] > 0)
            kinds += Log::Str(kinds.empty() ? " (" : ", ", Name(static_cast<Invariant>(i)), " ", m_counts[i]);
    Log::Info(Log::Str("invariants: ", m_violations, " violations", kinds, kinds.empty() ? "" : ")"));
}

template <typename T>
T* InvariantChecker::Find(T*& cached, uint64_t& id) const {
    // The id is tested before the pointer is handed out, because a scene change can destroy the
    // object and leave the pointer dangling. A search that finds nothing stores null, so the next
    // call searches again.
    if (cached && engine::Object::IsAlive(id)) return cached;
    cached = engine::Runtime::Instance().FindObjectOfType<T>(true);
    if (cached) id = cached->GetInstanceID();
    return cached;
}

void InvariantChecker::CheckAll() {
    // The six checks in this block read the save, the catalogs and the configuration, so they wait
    // until all three are loaded. The checks after it need none of them and run from the first
    // frame.
    if (ApplicationManager::isInitialized() && ApplicationManager::singleton()->m_gameDatas &&
        ApplicationManager::singleton()->m_gameAssets && ApplicationManager::singleton()->m_gameConfig) {
        std::string what = CheckBalances();
        Report(Invariant::Balances, !what.empty(), what);
        what = CheckSelection();
        Report(Invariant::Selection, !what.empty(), what);
        what = CheckCatalogIndexes();
        Report(Invariant::CatalogIndexes, !what.empty(), what);
        what = CheckGiftWheelCooldown();
        Report(Invariant::GiftWheelCooldown, !what.empty(), what);
        what = CheckJackpotGauge();
        Report(Invariant::JackpotGauge, !what.empty(), what);
        what = CheckVolumes();
        Report(Invariant::Volumes, !what.empty(), what);
    }
    std::string what = CheckPopups();
    Report(Invariant::Popups, !what.empty(), what);
    what = CheckBuried();
    Report(Invariant::Buried, !what.empty(), what);
    what = CheckCurrentPanel();
    Report(Invariant::CurrentPanel, !what.empty(), what);
    if (--m_framesToRoutineLook <= 0) {
        m_framesToRoutineLook = kRoutineLookFrames;
        // Holds the addresses of everything alive now, inactive objects included, so that owners
        // and targets can be looked up without dereferencing a pointer that may be stale.
        std::unordered_set<const void*> live;
        const engine::Runtime& runtime = engine::Runtime::Instance();
        for (const engine::Component* c : runtime.FindObjectsOfType<engine::Component>(true)) live.insert(c);
        for (const engine::GameObject* o : runtime.AllObjects()) live.insert(o);
        what = CheckRoutineOwners(live);
        Report(Invariant::RoutineOwners, !what.empty(), what);
        what = CheckTweenTargets(live);
        Report(Invariant::TweenTargets, !what.empty(), what);
        // Replaced only after CheckTweenTargets has run, since that check compares this look with
        // the previous one.
        m_lastLive = std::move(live);
    }
    // Unscaled time keeps the count going while the game is paused or slowed, where a hang matters
    // just as much.
    const float dt = engine::Time::unscaledDeltaTime();
    m_sinceInputLook += dt;
    m_secondsWithoutInput += dt;
    if (m_sinceInputLook >= kInputLookSeconds) {
        // Between looks the timer simply grows, so on a healthy screen it climbs to about half a
        // second and drops back to zero.
        m_sinceInputLook = 0.f;
        if (AnswersInput()) m_secondsWithoutInput = 0.f;
    }
    Report(Invariant::Stuck, m_secondsWithoutInput > stuckSeconds,
           Log::Str("nothing has answered input for ", m_secondsWithoutInput, " s"));
}

// Acts on the change from holding to broken. A rule broken from frame 100 to frame 500 is logged
// and counted once, at 100; if it holds again and breaks at 600, that is a second violation.
void InvariantChecker::Report(Invariant which, bool violated, const std::string& what) {
    const size_t i = static_cast<size_t>(which);
    if (violated && !m_active[i]) {
        ++m_counts[i];
        ++m_violations;
        // The runner's frame number is the one a recording of the run counts, so the line says
        // where a replay stops to show it.
        const long frame = engine::App::frame() > 0 ? engine::App::frame() : engine::Time::frameCount();
        Log::Error(Log::Str("invariant violated at frame ", frame, " (--replay-until ", frame, "): ", Name(which), ": ",
                            what, " [", State(), "]"));
    }
    // Stored when the rule holds too, which is what lets the next break be reported.
    m_active[i] = violated;
}

// Describes the moment of a violation for its log line. Each part is added only if its source
// exists, because a violation can be reported before the save is loaded or while no scene manager
// is found.
std::string InvariantChecker::State() const {
    std::vector<std::string> parts;
    if (engine::Scene* scene = engine::SceneManager::Instance().GetActiveScene())
        parts.push_back("scene " + scene->name());
    if (auto* gm = Find(m_gameManager, m_gameManagerId))
        parts.push_back(Log::Str("state ", static_cast<int>(gm->gameState()), gm->isPlaying() ? " playing" : ""));
    if (auto* sm = Find(m_sceneManager, m_sceneManagerId); sm && sm->ui()) {
        const UI::AUIManager* ui = sm->ui();
        // The dereference makes typeid name the panel's actual class instead of its base.
        if (ui->currentPanel) parts.push_back("panel " + UI::AUIManager::ClassName(typeid(*ui->currentPanel)));
        if (ui->activePopup) parts.push_back("popup " + UI::AUIManager::ClassName(typeid(*ui->activePopup)));
    }
    if (ApplicationManager::isInitialized() && ApplicationManager::singleton()->m_gameDatas) {
        const GameDatas& d = ApplicationManager::datas();
        parts.push_back(Log::Str("coins ", d.coins(), ", diamonds ", d.diamonds(), ", world ", d.selectedWorldId(),
                                 ", ball ", d.selectedBallId(), ", character ", d.selectedCharacterType(), "/",
                                 d.selectedCharacterId()));
    }
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : ", ") + part;
    return out;
}

std::string InvariantChecker::CheckBalances() const {
    const GameDatas& d = ApplicationManager::datas();
    if (d.diamonds() < 0) return Log::Str("diamonds ", d.diamonds());
    // Goes through the coins of every saved world, not just the selected one. Taking 5 from 3 in
    // unsigned 64-bit arithmetic gives 18446744073709551614, far above the limit of 2 to the power
    // 62.
    for (const auto& [world, record] : d.savedDatas().worldDatas)
        if (record.coins >= kWrappedCoins) return Log::Str("coins of world ", world, " wrapped to ", record.coins);
    return "";
}

std::string InvariantChecker::CheckSelection() const {
    const GameDatas& d = ApplicationManager::datas();
    const GameAssets& a = ApplicationManager::assets();
    const int world = d.selectedWorldId();
    // The range is tested first, so IsWorldUnlocked is not asked about an id outside the catalog.
    if (world < 0 || world >= static_cast<int>(a.planets.size()) || !d.IsWorldUnlocked(world))
        return Log::Str("selected world ", world, " is not an unlocked planet");
    const int ball = d.selectedBallId();
    // The plain and the golden ball are always there; the others when unlocked or with launches left.
    if (ball < 0 || ball >= static_cast<int>(a.balls.size()) ||
        (ball > 1 && !d.IsBallUnlocked(ball) && d.GetBallCount(ball) <= 0))
        return Log::Str("selected ball ", ball, " is not usable");
    const int id = d.selectedCharacterId();
    bool usable = false;
    // The type decides which catalog the id belongs to. Type 1 needs only a valid index, type 2
    // ignores the id, and types 0 and 3 need an unlock as well. Any other type leaves usable false
    // and is reported.
    switch (d.selectedCharacterType()) {
        case 0:
            usable = id >= 0 && id < static_cast<int>(a.basketers.size()) && d.IsCharacterUnlocked(id);
            break;
        case 1:
            usable = id >= 0 && id < static_cast<int>(a.premiumBasketers.size());
            break;
        case 2:
            usable = d.isInstagramCharacterUnlocked();
            break;
        case 3:
            usable = id >= 0 && id < static_cast<int>(a.missionBasketers.size()) && d.IsMissionCharacterUnlocked(id);
            break;
        default:
            break;
    }
    if (!usable) return Log::Str("selected character ", d.selectedCharacterType(), "/", id, " is not usable");
    return "";
}

// Saved ids are used as positions in the asset lists, so a save that names more entries than the
// catalog holds is caught here. Only the first bad entry is returned.
std::string InvariantChecker::CheckCatalogIndexes() const {
    const GameDatas& d = ApplicationManager::datas();
    const GameAssets& a = ApplicationManager::assets();
    const auto& saved = d.savedDatas();
    const auto& goals = ApplicationManager::config().game.characterUnlockDistance;
    for (int world : saved.unlockedWorlds)
        if (world < 0 || world >= static_cast<int>(a.planets.size())) return Log::Str("unlocked world ", world);
    for (int ball : saved.unlockedBalls)
        if (ball < 0 || ball >= static_cast<int>(a.balls.size())) return Log::Str("unlocked ball ", ball);
    for (int character : saved.unlockedCharacters)
        if (character < 0 || character >= static_cast<int>(a.basketers.size()))
            return Log::Str("unlocked character ", character);
    for (const auto& [world, record] : saved.worldDatas) {
        // The goal may equal the size of the list, one past the last entry: with five goals, 0 to
        // 5 pass and 6 is reported.
        if (record.currentGoal < 0 || record.currentGoal > static_cast<int>(goals.size()))
            return Log::Str("goal ", record.currentGoal, " of world ", world);
        if (record.strengthLevel < 0 || record.speedLevel < 0 || record.bounceLevel < 0)
            return Log::Str("a negative upgrade level on world ", world);
    }
    for (const auto& [index, mission] : saved.missions) {
        // Must come before the level test, which uses the index to read the mission's list of
        // levels.
        if (index < 0 || index >= static_cast<int>(a.missions.size())) return Log::Str("mission ", index);
        // As with goals, a level equal to the number of levels is accepted.
        if (mission.level < 0 || mission.level > static_cast<int>(a.missions[static_cast<size_t>(index)].levels.size()))
            return Log::Str("level ", mission.level, " of mission ", index);
    }
    return "";
}

// One popup at a time is the rule. The names of all those shown go into the message, so the pair
// that overlapped can be read from the log.
std::string InvariantChecker::CheckPopups() const {
    auto* sm = Find(m_sceneManager, m_sceneManagerId);
    if (!sm || !sm->ui()) return "";
    int shown = 0;
    std::string names;
    for (const UI::AUIPopup* popup : sm->ui()->m_popups)
        if (Shown(popup)) {
            ++shown;
            names += (names.empty() ? "" : ", ") + UI::AUIManager::ClassName(typeid(*popup));
        }
    return shown > 1 ? Log::Str(shown, " popups shown (", names, ")") : "";
}

std::string InvariantChecker::CheckCurrentPanel() const {
    auto* sm = Find(m_sceneManager, m_sceneManagerId);
    // Having no current panel is allowed; only one that is set but switched off breaks the rule.
    if (!sm || !sm->ui() || !sm->ui()->currentPanel) return "";
    const UI::AUIPanel* panel = sm->ui()->currentPanel;
    return Shown(panel) ? "" : "the current panel " + UI::AUIManager::ClassName(typeid(*panel)) + " is closed";
}

// The stamp of the last free spin is never ahead of the trusted clock (that would be a cooldown
// longer than four hours, which the countdown's clamp would hide), and the countdown the wheel
// shows reads between 00:00:00 and 04:00:00.
std::string InvariantChecker::CheckGiftWheelCooldown() const {
    using Wheel = Scene::MainScene::UI::GiftWheelPopup;
    const uint32_t last = ApplicationManager::datas().lastFreeGiftTime();
    // Until the clock has been initialized there is no time to compare the stamp with.
    if (ApplicationManager::utcInitialized && last > ApplicationManager::utcTime())
        return Log::Str("the last free spin at ", last, " is ahead of the trusted time ",
                        ApplicationManager::utcTime());
    auto* sm = Find(m_sceneManager, m_sceneManagerId);
    if (!sm || !sm->ui()) return "";
    for (UI::AUIPopup* popup : sm->ui()->m_popups) {
        const auto* wheel = dynamic_cast<const Wheel*>(popup);
        if (!wheel || !Shown(wheel) || !wheel->m_timeRemainingText || !Shown(wheel->m_timeRemainingText)) continue;
        const std::string& shown = wheel->m_timeRemainingText->text();
        if (shown.empty()) continue;  // not counted down yet
        unsigned h = 0, m = 0, sec = 0;
        char end = 0;
        // The trailing %c catches extra text: "04:00:00" converts three fields and passes, while
        // "04:00:00x" converts four and fails. Two digits a field also keep the sum of seconds
        // small; 04:00:00 comes to 14400.
        const bool parsed = std::sscanf(shown.c_str(), "%2u:%2u:%2u%c", &h, &m, &sec, &end) == 3 && m < 60 && sec < 60;
        if (!parsed || h * 3600 + m * 60 + sec > static_cast<unsigned>(Wheel::kCooldownSeconds))
            return "the wheel shows a cooldown of \"" + shown + "\"";
    }
    return "";
}

std::string InvariantChecker::CheckJackpotGauge() const {
    const int progression = ApplicationManager::datas().jackpotProgression();
    const int games = ApplicationManager::config().game.gamesForJackpot;
    // A full gauge, equal to the number of games, is valid. When that number is zero or less there
    // is no upper limit to test.
    if (progression < 0 || (games > 0 && progression > games))
        return Log::Str("jackpot progression ", progression, " of ", games, " rounds");
    return "";
}

std::string InvariantChecker::CheckVolumes() const {
    const GameDatas& d = ApplicationManager::datas();
    // Written as a negated range so that NaN, which fails both comparisons, is reported too.
    for (const float volume : {d.musicVolume(), d.sfxVolume()})
        if (!(volume >= 0.f && volume <= 1.f)) return Log::Str("music ", d.musicVolume(), ", effects ", d.sfxVolume());
    return "";
}

std::string InvariantChecker::CheckBuried() const {
    const GameManager* gm = Find(m_gameManager, m_gameManagerId);
    const Ball* ball = gm ? gm->m_ball : nullptr;
    // Height is negative below the surface, so the sign is turned to print a depth: a height of
    // -0.4 reads as 0.4 units.
    return ball && ball->wasBuried() ? Log::Str("the ball ended its shot ", -ball->height(), " units inside the planet")
                                     : "";
}

std::string InvariantChecker::CheckRoutineOwners(const std::unordered_set<const void*>& live) const {
    int orphans = 0;
    // Routines without an owner are skipped. The owner's address is only looked up, since the
    // component behind it may already be gone.
    for (const engine::Component* owner : engine::Runtime::Instance().routines().Owners())
        orphans += owner && !live.count(owner);
    return orphans > 0 ? Log::Str(orphans, " routines run on after their owner was destroyed") : "";
}

std::string InvariantChecker::CheckTweenTargets(const std::unordered_set<const void*>& live) const {
    int orphans = 0;
    // A target is an untyped pointer and need not be a component or an object, so being absent
    // from the live set proves nothing by itself. It counts only if the previous look saw it
    // alive. The first look has no previous set and finds nothing, and a lost target is counted at
    // one look only.
    for (const void* target : engine::TweenManager::Instance().LiveTargets())
        orphans += !live.count(target) && m_lastLive.count(target);
    return orphans > 0 ? Log::Str(orphans, " tweens run on after their target was destroyed") : "";
}

// Something a finger can use: the touch area armed for a drive or a putt, a button that a press
// reaches, or a round in motion that will come to one.
bool InvariantChecker::AnswersInput() {
    if (GameManager* gm = Find(m_gameManager, m_gameManagerId)) {
        // Either handler is enough: the press is armed at the tee, the release on a green.
        if (gm->m_shotArea && (gm->m_shotArea->onPress.HasHandlers() || gm->m_shotArea->onRelease.HasHandlers()))
            return true;
        // The orbit shot plays for 11 s with nothing to press, then the travel prompt comes.
        if (gm->isPlayingOrbitalShot()) return true;
        // A ball in motion near the planet (one falling away into space comes to nothing).
        const Ball* ball = gm->m_ball;
        // Speed must exceed 0.05, so a ball at rest does not hide a hang. With a planet radius of
        // 20, a ball 19 units up still counts and one 20 units up does not; a radius of zero or
        // less sets no height limit.
        if (gm->isPlaying() && ball && ball->body && ball->body->velocity().Magnitude() > 0.05f &&
            (ball->planetRadius() <= 0.f || ball->height() < ball->planetRadius()))
            return true;
    }
    // Comes last because each candidate may cost a raycast; the first reachable button ends the
    // search.
    for (engine::Button* button : engine::Runtime::Instance().FindObjectsOfType<engine::Button>())
        if (Reachable(button)) return true;
    return false;
}

}  // namespace Game::Automation
