#pragma once
#include "engine/core/Component.h"

namespace engine {
class SpriteRenderer;
}
class Ball;

// The ball as the golfer addresses it: a sprite at the club head, shown while the round's ball is
// hidden waiting to be hit (on the tee, and beside the golfer on a green) and hidden the moment
// the hit shows the real ball. It wears the real ball's sprite and tint.
class GolferTeeBall : public engine::Component {
public:
    engine::SpriteRenderer* sprite = nullptr;

    void Start() override;
    void LateUpdate() override;

private:
    Ball* m_ball = nullptr;
};
