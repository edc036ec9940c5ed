#pragma once
#include <cstdint>
#include <vector>

#include "UI/Popups/AClosablePopup.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace Game::UI {
class UIParticleBurst;
}

namespace Game::Scene::MainScene::UI {

// The face of the rating prompt: first "do you like the game?", then, on yes, an invitation to
// rate it with bouncing stars. Rating counts the prompt as answered and opens the store page;
// either refusal closes it. The back action does not close it.
class RatingPopup : public Game::UI::AClosablePopup {
public:
    // Set in the scene.
    engine::RectTransform* m_likeLayout = nullptr;
    Game::UI::PushButton* m_yesLikeButton = nullptr;
    Game::UI::PushButton* m_noLikeButton = nullptr;
    Game::UI::UIParticleBurst* m_likeParticles = nullptr;
    engine::RectTransform* m_topLayout = nullptr;  // holds the star images
    engine::RectTransform* m_rateLayout = nullptr;
    Game::UI::PushButton* m_yesRateButton = nullptr;
    Game::UI::PushButton* m_noRateButton = nullptr;

    bool IsClosable() override { return false; }
    // PLANETEE_SAMPLE=rate shows the rate step.
    void ShowSample() override;
    bool isRateStepShown() const;
    const engine::Sequence& starSequence() const { return seq; }

    // The screen, hidden, under `parent` (a full-screen UI object).
    static RatingPopup* Create(engine::RectTransform* parent);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OpenRateStep();
    void Count();
    void Refuse();

    std::vector<engine::Image*> m_stars;
    engine::Sequence seq;
    bool m_answered = false;
    std::vector<std::pair<Game::UI::PushButton*, uint64_t>> m_bound;
};

}  // namespace Game::Scene::MainScene::UI
