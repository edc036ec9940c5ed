/*
 * Fills a gift card. The turn adds to the present rotation, so wheel cards get their slot angle in
 * Start, while the won card, refilled after a spin, passes 0.
 */
#include "Scene/MainScene/UI/Popup/GiftWheel/GiftWheelCard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Game::Scene::MainScene::UI {

void GiftWheelCard::Init(std::shared_ptr<engine::Sprite> sprite, int amount, float angle, engine::Color imageColor) {
    if (m_giftImage) {
        m_giftImage->SetSprite(std::move(sprite));
        m_giftImage->SetColor(imageColor);
    }
    if (giftText) giftText->SetText("x" + std::to_string(amount));
    transform()->Rotate(angle);
}

}  // namespace Game::Scene::MainScene::UI
