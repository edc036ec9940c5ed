#pragma once
#include <cstdint>

#include "GameAssets.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace Game::UI {
class PushButton;
}

namespace Game::Scene::MainScene::UI {

// An offer of the shop paid in diamonds; its buy button raises onBuyProduct with its product.
class ShopCardHC : public engine::Component {
public:
    using Id = GameAssets::ShopItemAsset::Id;

    // Set in the scene (the texts are optional).
    Game::UI::PushButton* m_buyButton = nullptr;
    Id m_productID = Id::ChestOfGold;
    engine::Text* m_productNameText = nullptr;
    engine::Text* m_priceText = nullptr;
    engine::Text* m_softCurrencyAmountText = nullptr;
    engine::GameObject* m_fakeButton = nullptr;

    static inline engine::Event<Id> onBuyProduct;

    void Awake() override;
    void OnDestroy() override;

    // "n0" of the application's culture: 1500 reads 1,500 in English.
    static std::string FormatN0(int64_t value);

    static ShopCardHC* Create(engine::RectTransform* parent);

private:
    void OnBuy();
    uint64_t m_boundButtonId = 0;
};

}  // namespace Game::Scene::MainScene::UI
