#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

namespace Game::UI {

// A text that shows an amount of currency in engineering notation and counts it up from one
// value to another over animDuration seconds of game time, raising onAnimationEndEvent at the
// end. While hidden it keeps its values and applies the pending target when shown again.
class UICurrencyUpdater : public engine::Component {
public:
    float animDuration = 1.f;
    engine::Event<> onAnimationEndEvent;
    uint64_t lastDisplayedValue = 0;
    uint64_t toDisplayValue = 0;
    uint64_t currentDisplayedValue = 0;
    bool m_animateOnEnable = true;
    engine::Text* field = nullptr;
    uint64_t currentDisplayed = 0;

    // Stores the values only; with animate false the text counts as already showing `to`.
    void UpdateValue(uint64_t from, uint64_t to, bool animate = true);
    void TriggerUpdate(float duration);
    // Starts the count-up from the stored values.
    void UpdateValue();
    // A count-up handle is held: running, or cut off by hiding the counter.
    bool isCounting() const { return m_counting; }

    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine AnimateValue(uint64_t diff, float duration);
    void SetAmount(uint64_t amount);

    engine::RoutineHandle m_animation;
    bool m_counting = false;
    uint64_t m_countNumber = 0;  // counts the count-ups started, so each knows whether it is the latest
};

}  // namespace Game::UI
