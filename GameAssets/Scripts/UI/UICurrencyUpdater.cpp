#include "UI/UICurrencyUpdater.h"

#include "Helpers/MathHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace Game::UI {

void UICurrencyUpdater::Awake() { field = gameObject()->GetComponent<engine::Text>(); }

void UICurrencyUpdater::OnEnable() {
    if (toDisplayValue != currentDisplayedValue && m_animateOnEnable)
        UpdateValue();
    else
        SetAmount(toDisplayValue);
}

void UICurrencyUpdater::UpdateValue(uint64_t from, uint64_t to, bool animate) {
    lastDisplayedValue = from;
    toDisplayValue = to;
    if (!animate) currentDisplayedValue = to;
}

void UICurrencyUpdater::TriggerUpdate(float duration) {
    animDuration = duration;
    UpdateValue();
}

void UICurrencyUpdater::UpdateValue() {
    if (!isActiveAndEnabled()) return;
    if (toDisplayValue == currentDisplayedValue) return;
    uint64_t start;
    if (m_counting) {
        // Hiding stopped the routine but kept the handle: carry on from the value reached.
        StopCoroutine(m_animation);
        start = currentDisplayed;
    } else {
        currentDisplayed = lastDisplayedValue;
        start = currentDisplayed;
    }
    const uint64_t diff = toDisplayValue - start;  // a decrease wraps to a large number
    if (diff == 0) {
        SetAmount(toDisplayValue);
        return;
    }
    // A decrease ends inside this call, before the handle could be stored.
    m_counting = true;
    const uint64_t count = ++m_countNumber;
    const engine::RoutineHandle handle = StartCoroutine(AnimateValue(diff, animDuration));
    if (m_counting && m_countNumber == count) m_animation = handle;
}

engine::Routine UICurrencyUpdater::AnimateValue(uint64_t diff, float duration) {
    const uint64_t count = m_countNumber;
    double f = static_cast<double>(currentDisplayed);
    const double perSecond = static_cast<double>(diff) / static_cast<double>(duration);
    while (currentDisplayed < toDisplayValue) {
        co_await engine::EndOfFrame{};
        f += perSecond * static_cast<double>(engine::Time::deltaTime());
        // Past the target (or beyond what 64 bits hold) the count is over.
        const uint64_t v = f >= static_cast<double>(toDisplayValue) ? toDisplayValue : static_cast<uint64_t>(f);
        if (v != currentDisplayed) SetAmount(v);
    }
    SetAmount(toDisplayValue);
    // The handle is still held while the end event runs, so a handler that counts on starts from
    // the amount just set; the handle is cleared only if that handler started no count of its own.
    if (onAnimationEndEvent.HasHandlers()) onAnimationEndEvent.Invoke();
    if (m_countNumber != count) co_return;
    m_counting = false;
    m_animation = {};
}

void UICurrencyUpdater::SetAmount(uint64_t amount) {
    if (field) field->SetText(Helpers::MathHelper::ConvertToEgineeringNotation(amount));
    currentDisplayed = amount;
    currentDisplayedValue = amount;
}

}  // namespace Game::UI
