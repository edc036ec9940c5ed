/*
 * Applies the entries in order at Start, skipping null images, so an image listed twice keeps the
 * later sprite.
 */
#include "UI/UIAbTest.h"

#include "engine/ui/Image.h"

namespace Game::UI {

void UIAbTest::SpriteToChange::ChangeSprites() const {
    for (engine::Image* image : images)
        if (image) image->SetSprite(sprite);
}

void UIAbTest::Start() {
    for (const SpriteToChange& entry : spritesToChange) entry.ChangeSprites();
}

}  // namespace Game::UI
