#pragma once
#include "Scene/MainScene/UI/Panels/ClubHousePanel/AShopCard.h"

namespace Game::Scene::MainScene::UI {

// A planet of the planet catalog (by planet index); the gold coin marks a planet reached.
class SkinShopCardWorld : public AShopCard {
public:
    void Configure(int skinId, Type type) override;

    static SkinShopCardWorld* Create(engine::RectTransform* parent);
    // The placeholder card for planets still to come: no state, no press.
    static engine::GameObject* CreateSoon(engine::RectTransform* parent);
};

}  // namespace Game::Scene::MainScene::UI
