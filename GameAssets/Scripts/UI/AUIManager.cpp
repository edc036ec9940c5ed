/*
 * Registers a scene's panels and popups by runtime type, hides them, and from then on switches
 * them by activating and deactivating their game objects. Awake must run before any lookup,
 * because opening or closing a screen whose type is not registered throws. Panels move through
 * currentPanel and a history of types, while a popup becomes active through the static
 * onPopupOpened event rather than in OpenPopup itself. A back key press is held as a flag until
 * Update, then goes to the processing popup, the active popup or the current panel, in that order.
 */
#include "UI/AUIManager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "Scene/ASceneManager.h"
#include "UI/AUIPanel.h"
#include "UI/AUIPopup.h"
#include "UI/Popups/ProcessingPopup.h"
#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

namespace Game::UI {

namespace {
bool IsShown(const engine::Component* c) { return c->gameObject()->activeSelf(); }
void SetShown(engine::Component* c, bool shown) { c->gameObject()->SetActive(shown); }
}  // namespace

std::string AUIManager::ClassName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so the deleter has to be free, not delete. If
    // demangling fails, the raw type name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void AUIManager::Awake() {
    RegisterPanels();
    RegisterPopups();
    canvas = gameObject()->GetComponent<engine::Canvas>();
    engine::App::onBack.Add(this, &AUIManager::OnBackKey);
}

void AUIManager::RegisterPanels() {
    panels.clear();
    previousPanels.Clear();
    for (AUIPanel* panel : m_panels) {
        if (!panel) continue;
        // The key is what GetType reports, and lookups must use that same type. A second panel
        // with an equal key throws instead of silently replacing the first.
        if (!panels.emplace(std::type_index(panel->GetType()), panel).second)
            throw std::runtime_error(ClassName(typeid(*this)) + " - An item with the same key has already been added [" +
                                     ClassName(panel->GetType()) + "].");
        panel->UIManager = this;
        SetShown(panel, false);
    }
}

void AUIManager::RegisterPopups() {
    popups.clear();
    for (AUIPopup* popup : m_popups) {
        if (!popup) continue;
        if (!popups.emplace(std::type_index(typeid(*popup)), popup).second)
            throw std::runtime_error(ClassName(typeid(*this)) + " - An item with the same key has already been added [" +
                                     ClassName(typeid(*popup)) + "].");
        popup->UIManager = this;
        SetShown(popup, false);
    }
    AUIPopup::onPopupOpened.Add(this, &AUIManager::SetActivePopup);
}

// Both events are static and outlive this manager, so handlers left behind would be called on a
// destroyed object.
void AUIManager::OnDestroy() {
    AUIPopup::onPopupOpened.Remove(this, &AUIManager::SetActivePopup);
    engine::App::onBack.Remove(this, &AUIManager::OnBackKey);
}

void AUIManager::Update() {
    // Several presses before one Update collapse into a single back step.
    if (!m_backPressed) return;
    m_backPressed = false;
    Back();
}

AUIPanel* AUIManager::FindPanel(const std::type_info& type) const {
    auto it = panels.find(std::type_index(type));
    if (it == panels.end())
        throw std::runtime_error(ClassName(typeid(*this)) + " - Do not have panel [" + ClassName(type) + "].");
    return it->second;
}

AUIPopup* AUIManager::FindPopup(const std::type_info& type) const {
    auto it = popups.find(std::type_index(type));
    if (it == popups.end())
        throw std::runtime_error(ClassName(typeid(*this)) + " - Do not have popup [" + ClassName(type) + "].");
    return it->second;
}

// With the defaults, opening B over A hides A, pushes A's type and makes B current, so history is
// [A]. Without pushHistory, A stays shown and is not recorded. An additive open leaves
// currentPanel as it was.
AUIPanel* AUIManager::OpenPanel(const std::type_info& type, bool pushHistory, bool additive) {
    AUIPanel* target = FindPanel(type);
    if (currentPanel) {
        if (!additive && pushHistory) SetShown(currentPanel, false);
        if (pushHistory) previousPanels.Push(&currentPanel->GetType());
    } else {
        rootPanel = target;
    }
    SetShown(target, true);
    if (!additive) currentPanel = target;
    // Testing for handlers first avoids building the class name when nobody listens.
    if (!target->IsPlaceholder() && onScreenOpened.HasHandlers()) onScreenOpened.Invoke(ClassName(type));
    return target;
}

AUIPanel* AUIManager::OpenPanel(AUIPanel* panel, bool pushHistory, bool additive) {
    return OpenPanel(panel->GetType(), pushHistory, additive);
}

// Leaves currentPanel and the history alone, so back navigation does not act on a panel shown this
// way.
AUIPanel* AUIManager::OpenPanelAllTime(const std::type_info& type) {
    AUIPanel* panel = FindPanel(type);
    SetShown(panel, true);
    return panel;
}

void AUIManager::ClosePanel(const std::type_info& type) {
    AUIPanel* panel = FindPanel(type);
    // An empty history means there is nothing to return to, so closing the current panel is
    // refused to avoid a blank screen.
    if (previousPanels.Count() == 0 && currentPanel && panel == currentPanel) {
        engine::Log::Warning(ClassName(typeid(*this)) + " - You attempting to close manually the root panel");
        return;
    }
    if (IsShown(panel)) SetShown(panel, false);
    previousPanels.Remove(&type);
}

void AUIManager::ReOpenPreviousPanel() {
    ClosePanel(currentPanel->GetType());
    Type previous = previousPanels.Pop();
    if (!previous) return;
    AUIPanel* panel = FindPanel(*previous);
    if (!IsShown(panel)) SetShown(panel, true);
    currentPanel = panel;
}

// With the history emptied, the next back action on this panel leads to OnLeaveRootPanel.
void AUIManager::SetCurrentPanelAsRoot() {
    previousPanels.Clear();
    rootPanel = currentPanel;
}

void AUIManager::Back() {
    if (m_processingPopup && IsShown(m_processingPopup)) {
        CloseProcessingPopup();
        return;
    }
    // The return applies even when the popup is not closable: such a popup swallows the back
    // action, and the panel beneath never sees it.
    if (activePopup) {
        CloseActivePopup(false);
        return;
    }
    if (!currentPanel || !currentPanel->OnBackAction()) return;
    if (previousPanels.Count() > 0)
        OnBackPreviousPanel();
    else
        OnLeaveRootPanel();
}

void AUIManager::OnBackPreviousPanel() {
    if (currentPanel->OnBackAction()) ReOpenPreviousPanel();
}

void AUIManager::OnLeaveRootPanel() {
    if (sceneManager) sceneManager->OnQuit();
}

AUIPopup* AUIManager::OpenPopup(const std::type_info& type) {
    AUIPopup* popup = FindPopup(type);
    // A popup already shown is returned as it is, without being reported again.
    if (!IsShown(popup)) {
        SetShown(popup, true);
        if (onScreenOpened.HasHandlers()) onScreenOpened.Invoke(ClassName(type));
    }
    return popup;
}

AUIPopup* AUIManager::OpenPopup(AUIPopup* popup) { return OpenPopup(typeid(*popup)); }

void AUIManager::ClosePopup(const std::type_info& type) {
    AUIPopup* popup = FindPopup(type);
    if (IsShown(popup)) popup->Close();
    if (popup == activePopup) activePopup = nullptr;
}

void AUIManager::CloseActivePopup(bool forceClose) {
    if (!activePopup) return;
    if (!forceClose && !activePopup->IsClosable()) return;
    AUIPopup* popup = activePopup;
    popup->Close();
    // A close handler may have opened the next popup already: that one stays the active one.
    if (activePopup == popup) activePopup = nullptr;
}

void AUIManager::OpenProcessingPopup(const std::string& message) {
    if (!m_processingPopup) return;
    SetShown(m_processingPopup, true);
    m_processingPopup->SetMessage(message);
}

void AUIManager::CloseProcessingPopup() {
    if (m_processingPopup) SetShown(m_processingPopup, false);
}

void AUIManager::SetActivePopup(AUIPopup* popup) {
    // The processing popup never becomes the active one, so showing it does not close the popup
    // beneath.
    if (popup == m_processingPopup) return;
    // Without this check, a popup announced twice would close itself and subscribe OnPopupClosed
    // again.
    if (popup == activePopup) return;
    if (activePopup) activePopup->Close();
    activePopup = popup;
    popup->onPopupClosed.Add(this, &AUIManager::OnPopupClosed);
}

void AUIManager::OnPopupClosed(AUIPopup* popup) {
    if (popup == activePopup) activePopup = nullptr;
    // Pairs with the Add in SetActivePopup, which subscribes afresh at the next opening. It comes
    // before the early return so that teardown unsubscribes too.
    popup->onPopupClosed.Remove(this, &AUIManager::OnPopupClosed);
    // While the scene is torn down nothing may be switched back on.
    if (!isActiveAndEnabled()) return;
    if (IsShown(popup)) SetShown(popup, false);
    if (currentPanel && !IsShown(currentPanel)) SetShown(currentPanel, true);
}

bool AUIManager::OpenSampleByName(const std::string& name) {
    // Names are unqualified and panels are searched first, so a panel wins over a popup with the
    // same class name.
    for (auto& [type, panel] : panels)
        if (ClassName(panel->GetType()) == name) {
            OpenPanel(panel->GetType(), true, false)->ShowSample();
            return true;
        }
    for (auto& [type, popup] : popups)
        if (ClassName(typeid(*popup)) == name) {
            OpenPopup(typeid(*popup))->ShowSample();
            return true;
        }
    return false;
}

}  // namespace Game::UI
