#include "Game/GolferTeeBall.h"

#include "Game/Entities/Ball.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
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
    // Drawn where the hidden ball waits: at the club head on the tee, and at the lifted spot the
    // putt starts from on a green, so the aim dots start from the ball the player sees.
    if (m_ball->body) {
        const engine::Vector3 at = m_ball->body->transform()->position();
        transform()->SetPosition({at.x, at.y, transform()->position().z});
    }
    // The golfer's fade-in drives the alpha; the colour is the ball's.
    sprite->color = real->color.WithAlpha(sprite->color.a);
}
