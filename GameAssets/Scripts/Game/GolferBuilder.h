#pragma once
#include <string>

#include "Helpers/ObjectTemplate.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Builds a golfer from the art of one character ("golfer_07" uses golfer_07_body, _head and
// _arms, and the shared club): sprites for the parts placed at the art's anchors, the addressed
// ball, the animator with the golfer's controller, and the Basketer component. The root is the golfer's feet; the
// club head rests on the ground about 0.67 units ahead of them at address.
class GolferBuilder {
public:
    // Part anchors in world units, as the art manifest gives them (pixels per unit 206).
    static constexpr float neckHeight = 0.9320f;
    static constexpr float shoulderHeight = 0.8252f;
    static constexpr float handsOffset = -0.3884f;  // below the shoulders
    static constexpr float clubHeadX = 0.0243f;     // from the grip
    static constexpr float clubHeadY = -0.6990f;
    // The addressed ball: just ahead of the club head at address, resting on the feet's ground.
    static constexpr float teeBallX = 0.82f;
    static constexpr float teeBallY = 0.15f;

    static engine::GameObject* Build(const std::string& templateName, engine::Transform* parent);
    static Game::Helpers::ObjectTemplate Template(const std::string& templateName);
    // A template name the builder knows ("golfer_" followed by the art's two digits).
    static bool IsGolferTemplate(const std::string& templateName);
};
