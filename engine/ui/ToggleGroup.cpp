/*
 * Holds the list of toggles and, when one goes on, switches the others off through their SetIsOn,
 * so their listeners hear of it.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::Register(Toggle* toggle) {
    if (std::find(m_toggles.begin(), m_toggles.end(), toggle) == m_toggles.end()) m_toggles.push_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) { std::erase(m_toggles, toggle); }

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
    for (Toggle* t : std::vector<Toggle*>(m_toggles))
        if (t != toggle && t->isOn()) t->SetIsOn(false);
}

void ToggleGroup::OnDestroy() {
    // Walks a copy, since SetGroup(nullptr) calls Unregister, which erases from m_toggles during
    // the loop.
    for (Toggle* t : std::vector<Toggle*>(m_toggles)) t->SetGroup(nullptr);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(m_toggles.begin(), m_toggles.end(), [](const Toggle* t) { return t->isOn(); });
}

}  // namespace engine
