#pragma once
#include <vector>

#include "GameAssets.h"
#include "Helpers/TextResizer.h"
#include "UI/AUIPanel.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

namespace Game::Scene::MainScene::UI {

// The exchange: diamonds for a chest of coins. It fades in on opening and out on leaving.
class ShopPanel : public Game::UI::AUIPanel {
public:
    // Set in the scene.
    engine::CanvasGroup* m_canvasGroup = nullptr;
    engine::Text* m_diamondText = nullptr;
    engine::Text* m_coinText = nullptr;
    engine::RectTransform* m_coinParticles = nullptr;
    engine::RectTransform* m_coinExplosionParticles = nullptr;
    std::vector<Helpers::TextResizer> m_textToResize;

    void OnBuyHCProduct(GameAssets::ShopItemAsset::Id id);
    void UpdateDiamonds();
    void UpdateCoins();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnDisable() override;
    void OnBackButtonPressed() override;
    // The back key fades the shop out first, as its back button does.
    bool OnBackAction() override;

    static constexpr float fadeSeconds = 0.2f;

    static ShopPanel* Create(engine::RectTransform* parent);

private:
    engine::Routine ResizeAtEndOfFrame();
    void LeaveAfterFade();
    void PlayCoinBursts();

    bool m_subscribed = false;
    bool m_leaving = false;
    bool m_mayLeave = false;
    long m_lastExchangeFrame = -1;
};

}  // namespace Game::Scene::MainScene::UI
