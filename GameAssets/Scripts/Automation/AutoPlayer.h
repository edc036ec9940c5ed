#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Automation/Monkey.h"
#include "Game/GameManager.h"
#include "engine/app/InputScript.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine
namespace MobileJoyPad {
class ShotArea;
}
namespace Game::Scene::MainScene {
class MainSceneManager;
namespace UI {
class MainPanel;
}
}  // namespace Game::Scene::MainScene
namespace Game::UI {
class AUIManager;
}

namespace Game::Automation {

// The built-in player of --autoplay N. It looks at the screen the way a person does (the consent
// panel, the swinging arrow, the ball, the hole, the buttons) and answers with pointer events at
// reference-pixel points through App::InjectPointer, the path mouse and touch take. It accepts the
// consent panel, taps when the arrow stands at an angle it picked (inside the perfect window
// about half the time), putts by pulling back away from the hole with an estimated strength, and
// presses the end-of-round buttons. After N rounds it quits normally. Its choices come from its
// own generator seeded by --seed, so the game's random draws are the same as with a person.
class AutoPlayer : public engine::Component {
public:
    // Creates the player on an object that lives across scenes. With `monkey`, random presses,
    // drags, releases and back actions (Monkey) are mixed in between its own moves.
    static AutoPlayer* Install(int rounds, uint32_t seed, bool monkey = false);

    // Choices a run can change (the environment variable PLANETEE_AUTOPLAY lists them by name,
    // comma-separated: "stay" answers the orbit prompt with stay, "skip-videos" skips rewarded videos,
    // "hold-levels" never buys upgrades, so a run keeps the levels its save starts with).
    struct Options {
        bool stayOnOrbit = false;
        bool skipVideos = false;
        bool holdLevels = false;
    };

    int rounds = 0;
    Options options;
    int roundsPlayed() const { return m_roundsPlayed; }

    // For the screen answers (ScreenAnswers.h): what the player sees and how it presses.
    GameManager* gameManager() const { return m_gameManager; }
    Game::Scene::MainScene::MainSceneManager* mainScene() const;
    Game::Scene::MainScene::UI::MainPanel* mainPanel() const { return m_mainPanel; }
    Game::UI::AUIManager* ui() const;
    // Taps the button's centre when a finger would reach it now (shown, interactable, nothing
    // drawn over it, no press in the last half second); returns whether it tapped.
    bool PressButton(engine::Button* button);
    bool canPress() const { return m_buttonCooldown <= 0.f && m_gestures.empty(); }
    // Whether a UI object is shown on screen.
    static bool IsShown(const engine::Component* component);
    // Whether a reference-pixel point lies on the screen, where a finger can touch it (a drawer
    // slid off the screen still answers a raycast there).
    static bool IsOnScreen(engine::Vector2 point);
    // A draw from the player's own seeded generator, uniform in [lo, hi].
    float Uniform(float lo, float hi);
    void Tap(engine::Vector2 point);
    void Drag(engine::Vector2 from, engine::Vector2 to);
    // Presses the back action, as the Escape key does.
    void Back();

    // Names of the buttons that end a round's screens, in the order they are tried.
    static const std::vector<std::string>& endOfRoundButtons();

    // The putt aim: the pull (reference pixels, y down) that sends a ball at `ball` into the hole
    // at `hole` (both screen points), for a camera showing `orthographicSize` world units above
    // the centre, under gravity `g`, with `strength` scaling the estimated speed.
    static engine::Vector2 PuttPull(engine::Vector2 ball, engine::Vector2 hole, float orthographicSize, float g,
                                    float strength);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Gesture {
        int frames = 0;  // frames to wait before this step
        engine::PointerPhase phase = engine::PointerPhase::Down;
        engine::Vector2 point;
    };

    void OnRoundReport(const GameManager::RoundReport& report);
    bool FindMainScene();
    bool AnswerConsent();
    bool AnswerRewardedVideo();
    bool PressEndOfRoundButton();
    bool AnswerScreens();
    void Aim();
    void Putt();
    bool PlayGestures();
    bool IsOnShotArea(engine::Vector2 point) const;
    bool BackStaysInTheGame() const;
    engine::Vector2 FreePoint(engine::Vector2 preferred) const;
    float PickArrowAngle();

    std::mt19937 m_random;
    std::deque<Gesture> m_gestures;
    std::unique_ptr<Monkey> m_monkey;
    int m_roundsPlayed = 0;
    uint64_t m_gameManagerId = 0;
    GameManager* m_gameManager = nullptr;
    MobileJoyPad::ShotArea* m_shotArea = nullptr;
    Game::Scene::MainScene::UI::MainPanel* m_mainPanel = nullptr;
    bool m_announcedInteractive = false;
    // Aiming at the tee.
    bool m_hasTarget = false;
    float m_targetAngle = 0.f;
    float m_lastArrowAngle = 0.f;
    bool m_hasLastArrowAngle = false;
    // Seconds the current green has shown the putt as possible; the camera frames it meanwhile.
    float m_puttWait = 0.f;
    // Seconds of real time before the next button press is tried.
    float m_buttonCooldown = 0.f;
};

}  // namespace Game::Automation
