#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Game::Scene::MainScene::UI {

// One gift of the wheel: its picture and its "x" amount. The card's object turns about the
// wheel's centre, so its rotation is where on the wheel it sits.
class GiftWheelCard : public engine::Component {
public:
    engine::Image* m_giftImage = nullptr;
    engine::Text* giftText = nullptr;

    // Sets the picture and its tint, the text "x" + amount, and turns the card by `angle`
    // degrees from where it stands.
    void Init(std::shared_ptr<engine::Sprite> sprite, int amount, float angle, engine::Color imageColor);
};

}  // namespace Game::Scene::MainScene::UI
