/*
 * Turns random draws into a queue of timed input steps and hands the due ones to the sink. An
 * action starts only when the queue is empty, so presses and releases of two actions never
 * interleave. Each step's wait counts from the step before it.
 */
#include "Automation/Monkey.h"

#include "engine/ui/Canvas.h"

namespace Game::Automation {

using engine::PointerPhase;
using engine::Vector2;

// The generator is kept by reference, so it must outlive this object.
Monkey::Monkey(std::mt19937& random, Sink sink, std::function<bool()> mayGoBack)
    : m_random(random), m_sink(std::move(sink)), m_mayGoBack(std::move(mayGoBack)) {}

float Monkey::Uniform(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(m_random() - m_random.min()) /
                    static_cast<float>(m_random.max() - m_random.min());
}

// Anywhere on the screen, edges included.
Vector2 Monkey::AnyPoint() {
    return {Uniform(0.f, engine::Canvas::referenceWidth), Uniform(0.f, engine::Canvas::referenceHeight)};
}

bool Monkey::Update(float deltaTime) {
    if (m_steps.empty()) {
        // The chance scales with frame time: at 1/60 s it is 1.2 / 60 = 0.02 per idle frame.
        if (Uniform(0.f, 1.f) >= actionsPerSecond * deltaTime) return false;
        StartAction();
    }
    // Steps with no wait left go out in the same frame, so a back action starts and ends within
    // one call, which then returns false.
    while (!m_steps.empty() && m_steps.front().frames <= 0) {
        const Step step = m_steps.front();
        m_steps.pop_front();
        m_sink(step);
    }
    if (!m_steps.empty()) --m_steps.front().frames;
    return !m_steps.empty();
}

void Monkey::StartAction() {
    ++m_actions;
    const float kind = Uniform(0.f, 1.f);
    const Vector2 from = AnyPoint();
    if (kind < 0.4f) {  // a tap
        m_steps.push_back({0, false, PointerPhase::Down, from});
        // The cast drops the fraction: the release comes 1 to 5 frames after the press, 6 only at
        // the very top of the draw.
        m_steps.push_back({static_cast<int>(Uniform(1.f, 6.f)), false, PointerPhase::Up, from});
    } else if (kind < 0.7f) {  // a drag to anywhere, released there
        const Vector2 to = AnyPoint();
        m_steps.push_back({0, false, PointerPhase::Down, from});
        const int moves = static_cast<int>(Uniform(2.f, 12.f));
        for (int i = 1; i <= moves; ++i)
            m_steps.push_back({1, false, PointerPhase::Move, from + (to - from) * (static_cast<float>(i) / moves)});
        m_steps.push_back({static_cast<int>(Uniform(0.f, 4.f)), false, PointerPhase::Up, to});
    } else if (kind < 0.8f) {  // a long press, released elsewhere without moving
        m_steps.push_back({0, false, PointerPhase::Down, from});
        m_steps.push_back({static_cast<int>(Uniform(20.f, 90.f)), false, PointerPhase::Up, AnyPoint()});
    } else if (kind < 0.88f) {  // a release with no press before it
        m_steps.push_back({0, false, PointerPhase::Up, from});
    } else if (!m_mayGoBack || m_mayGoBack()) {
        m_steps.push_back({0, true, PointerPhase::Down, {}});
    } else {
        m_steps.push_back({0, false, PointerPhase::Move, from});  // a stray move with no finger down
    }
}

}  // namespace Game::Automation
