#pragma once
#include "engine/core/Component.h"

namespace engine {
class SpriteRenderer;
}
class Ball;

// The ball as the golfer addresses it: a sprite where the round's ball waits hidden to be hit (at
// the club head on the tee, at the lifted putt start on a green), hidden the moment the hit shows
// the real ball. It wears the real ball's sprite and tint.
class GolferTeeBall : public engine::Component {
public:
    engine::SpriteRenderer* sprite = nullptr;

    void Start() override;
    void LateUpdate() override;

private:
    Ball* m_ball = nullptr;
};
