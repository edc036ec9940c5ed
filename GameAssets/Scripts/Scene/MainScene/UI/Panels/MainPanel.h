#pragma once
#include <memory>
#include <string>

#include "UI/AUIPanel.h"
#include "engine/math/Vector.h"

namespace engine {
class AnimatorController;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace Game::Scene::MainScene::UI {

// The home screen's heads-up display. So far: the aiming arrow that swings between 0° and 60°
// (its animator's float "ShotArrowSpeed" sets the pace) and the in-round distance gauge.
class MainPanel : public Game::UI::AUIPanel {
public:
    // Set in the scene.
    engine::RectTransform* m_shotArrow = nullptr;
    float m_shotArrowSpeed = 1.f;
    engine::GameObject* m_currentDistance = nullptr;
    engine::Text* m_currentDistanceMiddleText = nullptr;
    engine::RectTransform* m_currentDistanceFeedbackContainer = nullptr;
    engine::RectTransform* m_currentDistanceBallLine = nullptr;
    engine::RectTransform* m_currentDistanceLine = nullptr;

    // The arrow's local rotation about the view axis, degrees.
    float GetShotAngle() const;
    // Freezes the arrow where it stands.
    void StopArrow();
    // In-round layout: the distance gauge shows.
    void OnStartGame();
    // Home layout: the arrow swings again and the distance gauge hides.
    void ResetGame();
    // The in-round gauge: anchors at `anchor` (progress, 1), the distance as "n0" + " ft".
    void UpdateCurrentDistance(engine::Vector2 anchor, int distance);

    // Balances and upgrade states from the store.
    void CoinPurchase();
    void DiamondPurchase();
    // Golden-ball launches granted: `amount` more, the golden ball selected.
    void OnGoldenBallPurchase(int amount);
    void ResetFreeGift();
    // Toggles the home controls' container; ShowUI shows it.
    void HideUI();
    void ShowUI();

    bool isActivated() const { return m_isActivated; }

    // The arrow's swing: 0° to 60° and back, paced by "ShotArrowSpeed".
    static std::shared_ptr<const engine::AnimatorController> ArrowController();
    static constexpr float arrowMaxAngle = 60.f;
    static constexpr float arrowSwingPeriod = 2.f;  // seconds for 0° → 60° → 0° at speed 1

    void OnEnable() override;

private:
    void SetArrowSpeed(float speed);

    bool m_isActivated = true;
};

}  // namespace Game::Scene::MainScene::UI
