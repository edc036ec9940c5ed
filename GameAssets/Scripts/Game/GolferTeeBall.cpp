#include "Game/GolferTeeBall.h"

#include "Game/Entities/Ball.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"

void GolferTeeBall::Start() {
    m_ball = engine::Runtime::Instance().FindObjectOfType<Ball>();
    LateUpdate();
}

void GolferTeeBall::LateUpdate() {
    if (!sprite) return;
    const engine::SpriteRenderer* real = m_ball ? m_ball->renderer : nullptr;
    const bool waiting = real && !real->enabled();
    sprite->SetEnabled(waiting);
    if (!waiting) return;
    sprite->sprite = real->sprite;
    // The golfer's fade-in drives the alpha; the colour is the ball's.
    sprite->color = real->color.WithAlpha(sprite->color.a);
}
