#pragma once
#include <vector>

#include "UI/AUIPanel.h"

namespace engine {
class RectTransform;
class Toggle;
}  // namespace engine

namespace Game::UI {
class PushButton;
class UISettingsButton;
}  // namespace Game::UI

namespace Game::Scene::MainScene::UI {

// Sound and vibration switches and the link to the privacy page. Leaving it always saves.
class SettingsPanel : public Game::UI::AUIPanel {
public:
    // Set in the scene.
    Game::UI::UISettingsButton* m_enableSoundButton = nullptr;
    Game::UI::UISettingsButton* m_enableVibrationButton = nullptr;
    Game::UI::PushButton* m_termsOfUsesButton = nullptr;
    std::vector<engine::Toggle*> m_daytimeToggles;

    void ToggleSound();
    void ToggleVibration();
    void OpenPrivacyPage();

    void Start() override;
    void OnDestroy() override;
    void OnDisable() override;

    static SettingsPanel* Create(engine::RectTransform* parent);

private:
    bool m_bound = false;
};

}  // namespace Game::Scene::MainScene::UI
