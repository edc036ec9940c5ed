#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "UI/Popups/AClosablePopup.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Game::UI {
class UIParticleBurst;
}

namespace Game::Scene::MainScene::UI {

// The daily gift the home panel just granted (diamonds and coins). Its button refreshes the
// balances, bursts coins and diamonds, and slides the panel away before closing.
class DailyGiftPopup : public Game::UI::AClosablePopup {
public:
    // Set in the scene.
    Game::UI::PushButton* m_closeAnimButton = nullptr;
    engine::RectTransform* m_panel = nullptr;
    std::vector<Game::UI::UIParticleBurst*> m_particles;
    engine::Image* m_background = nullptr;
    engine::Text* m_greetingText = nullptr;

    // The gift shown (the home panel's grant).
    static constexpr int giftDiamonds = 100;
    static constexpr int giftCoins = 10000;

    // The line above the gift: a player who has never left the game yet is not welcomed back.
    static std::string Greeting(uint32_t lastApplicationQuitTime);

    virtual void FirstRun();
    virtual void OnCloseClick();

    // The screen, hidden, under `parent` (a full-screen UI object).
    static DailyGiftPopup* Create(engine::RectTransform* parent);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void KillTweens();

    float m_panelContainerScreenYDelta = 0.f;
    float m_panelBaseY = 0.f;
    bool m_closing = false;
    uint64_t m_closeAnimId = 0;
};

}  // namespace Game::Scene::MainScene::UI
