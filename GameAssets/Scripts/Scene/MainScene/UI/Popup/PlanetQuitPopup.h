#pragma once
#include <cstdint>

#include "UI/Popups/AConfirmPopup.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Game::Scene::MainScene::UI {

// Asks before travelling to a chosen planet: one body for a planet that still has goals to
// reach, another for a planet already completed. Accepting makes the main scene travel there;
// declining or closing changes nothing.
class PlanetQuitPopup : public Game::UI::AConfirmPopup {
public:
    // Set in the scene.
    engine::RectTransform* m_newPlanetLayout = nullptr;
    engine::RectTransform* m_otherPlanetLayout = nullptr;
    Game::UI::PushButton* m_acceptButton2 = nullptr;
    Game::UI::PushButton* m_declineButton2 = nullptr;
    engine::Text* m_newPlanetText = nullptr;
    engine::Text* m_otherPlanetText = nullptr;
    engine::Image* m_newPlanetImage = nullptr;
    engine::Image* m_otherPlanetImage = nullptr;

    // Called by the main scene right after opening the popup.
    void Initialize(int worldId);
    int selectedPlanet() const { return m_selectedPlanet; }
    void ShowSample() override;

    // The screen, hidden, under `parent` (a full-screen UI object).
    static PlanetQuitPopup* Create(engine::RectTransform* parent);

    void OnDisable() override;
    void Awake() override;
    void OnDestroy() override;

private:
    void LoadWorld();
    void OnAccept2() { OnAcceptButtonPressed(); }
    void OnDeclineClick();

    int m_selectedPlanet = 0;
    uint64_t m_accept2Id = 0;
    uint64_t m_decline2Id = 0;
    uint64_t m_declineId = 0;
};

}  // namespace Game::Scene::MainScene::UI
