#pragma once
#include <deque>
#include <functional>
#include <random>

#include "engine/app/InputScript.h"
#include "engine/math/Vector.h"

namespace Game::Automation {

// The random half of --monkey: between the built-in player's own moves it presses, drags and
// releases anywhere on the screen, and sends back actions, all through the real input path.
// Its draws come from the player's generator, so the same seed gives the same run.
class Monkey {
public:
    struct Step {
        int frames = 0;  // frames to wait before this step
        bool back = false;
        engine::PointerPhase phase = engine::PointerPhase::Down;
        engine::Vector2 point;
    };
    // Where the steps go: the runner's input entry points, or a test's recorder.
    using Sink = std::function<void(const Step&)>;

    // About this many random actions a second of game time, on average.
    static constexpr float actionsPerSecond = 1.2f;

    // `mayGoBack` answers false where a back action would leave the game.
    Monkey(std::mt19937& random, Sink sink, std::function<bool()> mayGoBack);

    // Plays the due steps of the current action, or starts a new one now and then. True while an
    // action holds the finger (the player waits meanwhile).
    bool Update(float deltaTime);
    bool busy() const { return !m_steps.empty(); }
    int actions() const { return m_actions; }

private:
    float Uniform(float lo, float hi);
    engine::Vector2 AnyPoint();
    void StartAction();

    std::mt19937& m_random;
    Sink m_sink;
    std::function<bool()> m_mayGoBack;
    std::deque<Step> m_steps;
    int m_actions = 0;
};

}  // namespace Game::Automation
