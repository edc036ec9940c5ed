#pragma once
#include <string>

#include "UI/AUIPanel.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Game::UI {
class PushButton;
}

namespace Game::Scene::MainScene {
class MainSceneManager;
}

namespace Game::Scene::MainScene::UI {

// The prompt of an orbit shot: the ball circles in space and the player chooses to fly on to the
// next planet or to stay. It cannot be dismissed otherwise (the back action does nothing).
class OrbitPanel : public Game::UI::AUIPanel {
public:
    // Answers the localization parameters of the prompt's texts: "new_planet" names the planet
    // after the selected one, "leaving_planet" the selected one.
    class GlobalParams {
    public:
        bool TryGetParameter(const std::string& name, std::string& value) const;
    };

    // Set in the scene.
    engine::RectTransform* m_panelContainer = nullptr;
    engine::RectTransform* m_sunBurst = nullptr;
    engine::Image* m_nextWorldImage = nullptr;
    Game::UI::PushButton* m_nextWorldButton = nullptr;
    Game::UI::PushButton* m_currentWorldButton = nullptr;
    engine::Text* m_titleText = nullptr;
    engine::Text* m_bodyText = nullptr;

    bool OnBackAction() override { return false; }

    // The screen, hidden, under `parent` (a full-screen UI object).
    static OrbitPanel* Create(engine::RectTransform* parent);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    MainSceneManager* scene() const;
    void OnGoClick();
    void OnStayClick();
    void Leave(bool go);
    void KillTweens();
    // The term's text with its parameters, or `fallback` (same parameters) when no text is loaded.
    std::string Localized(const std::string& term, const std::string& fallback) const;

    GlobalParams m_params;
    bool m_answered = false;
    uint64_t m_goId = 0;
    uint64_t m_stayId = 0;
};

}  // namespace Game::Scene::MainScene::UI
