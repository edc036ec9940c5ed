#pragma once
#include "Scene/MainScene/UI/Panels/ClubHousePanel/AShopCard.h"

namespace Game::Scene::MainScene::UI {

// A ball of the ball catalog (by ball id).
class SkinShopCardBall : public AShopCard {
public:
    void Configure(int skinId, Type type) override;

    // Bought, with launches left, or the golden ball (always available).
    static bool IsAvailable(int ballId);

    static SkinShopCardBall* Create(engine::RectTransform* parent);
};

}  // namespace Game::Scene::MainScene::UI
