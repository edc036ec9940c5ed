/*
 * Gates the rating prompt on an event count, a launch delay and a cooldown, using hours supplied
 * by the caller.
 */
#include "engine/platform/RatingPrompt.h"

namespace engine {

void RatingPrompt::Initialize(double nowHours) {
    m_initialized = true;
    m_launchHours = nowHours;
}

bool RatingPrompt::CanShow(double nowHours) const {
    if (!m_initialized || m_events < m_settings.minimumEvents) return false;
    if (nowHours - m_launchHours < m_settings.delayAfterLaunchHours) return false;
    // A negative time means not shown yet, so no cooldown applies.
    return m_lastShownHours < 0.0 || nowHours - m_lastShownHours >= m_settings.cooldownHours;
}

bool RatingPrompt::ShowIfAllowed(double nowHours, const std::function<void()>& face) {
    if (!CanShow(nowHours)) return false;
    m_lastShownHours = nowHours;
    // Counting starts over after each showing.
    m_events = 0;
    if (face) face();
    return true;
}

}  // namespace engine
