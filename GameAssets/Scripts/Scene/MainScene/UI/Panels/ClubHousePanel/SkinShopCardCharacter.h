#pragma once
#include "GameAssets.h"
#include "Scene/MainScene/UI/Panels/ClubHousePanel/AShopCard.h"

namespace Game::Scene::MainScene::UI {

// A character of one of the four character catalogs, shown by its head.
class SkinShopCardCharacter : public AShopCard {
public:
    void Configure(int skinId, Type type) override;

    // Whether the character is available, whatever is selected.
    static bool IsAvailable(int id, Type type);
    // The catalog entry, or null for an index no catalog has (an old save's).
    static const GameAssets::BasketerData* Entry(int id, Type type);

    static SkinShopCardCharacter* Create(engine::RectTransform* parent);
};

}  // namespace Game::Scene::MainScene::UI
