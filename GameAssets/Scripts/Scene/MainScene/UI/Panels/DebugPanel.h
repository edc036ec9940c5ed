#pragma once
#include <cstdint>
#include <vector>

#include "UI/AUIPanel.h"

namespace engine {
class RectTransform;
}

namespace Game::UI {
class PushButton;
}

namespace Game::Scene::MainScene::UI {

// The developer's panel: a button for every panel and popup of the scene, which opens it (a
// panel with history; the planet-quit prompt for the next planet).
class DebugPanel : public Game::UI::AUIPanel {
public:
    // Set in the scene.
    engine::RectTransform* m_panelsParent = nullptr;
    engine::RectTransform* m_popupsParent = nullptr;
    engine::RectTransform* m_panelList = nullptr;
    engine::RectTransform* m_popupList = nullptr;

    // The screens' buttons, once built (first run).
    const std::vector<Game::UI::PushButton*>& buttons() const { return m_buttons; }

    void Start() override;
    void OnDestroy() override;

    // The screen, hidden, under `parent` (the scene's panels; the popups are its sibling "Popups").
    static DebugPanel* Create(engine::RectTransform* parent);

private:
    Game::UI::PushButton* AddButton(engine::RectTransform* list, const std::string& label);
    void OpenPlanetQuitPopup();

    std::vector<Game::UI::PushButton*> m_buttons;
    std::vector<uint64_t> m_buttonIds;
};

}  // namespace Game::Scene::MainScene::UI
