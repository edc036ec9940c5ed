#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace Game::UI {

// Swaps the sprites of chosen images at first run: one variant of an A/B test of the look.
class UIAbTest : public engine::Component {
public:
    struct SpriteToChange {
        std::shared_ptr<engine::Sprite> sprite;
        std::vector<engine::Image*> images;
        void ChangeSprites() const;
    };
    std::vector<SpriteToChange> spritesToChange;

    void Start() override;
};

}  // namespace Game::UI
