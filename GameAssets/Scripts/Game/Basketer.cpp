/*
 * Links the golfer's animator with the rest of the game in both directions. Hooks named in the
 * constructor are called from the swing clips and raise events, while the play methods set
 * triggers that start those clips. Without an animator the play methods do nothing.
 */
#include "Game/Basketer.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

// Each string must match the name used by the clips letter for letter, the "Pefect" spelling
// included, or the hook is not reached.
Basketer::Basketer() {
    RegisterAnimationHook("Shoot", [this] { Shoot(); });
    RegisterAnimationHook("Woosh", [this] { Woosh(); });
    RegisterAnimationHook("PreparePefectShotClub", [this] { PreparePefectShotClub(); });
    RegisterAnimationHook("PreparePefectShotBall", [this] { PreparePefectShotBall(); });
}

void Basketer::Shoot() {
    if (onShoot.HasHandlers()) onShoot.Invoke();
}

void Basketer::Woosh() {
    if (onStartWoosh.HasHandlers()) onStartWoosh.Invoke();
}

void Basketer::PreparePefectShotClub() {
    if (onPreparePerfectClub.HasHandlers()) onPreparePerfectClub.Invoke();
}

void Basketer::PreparePefectShotBall() {
    if (onPreparePerfectBall.HasHandlers()) onPreparePerfectBall.Invoke();
}

void Basketer::PlayShootAnimation() {
    engine::Log::Info("START");
    if (m_animator) m_animator->SetTrigger("Shoot");
}

void Basketer::PlayPerfectShootAnimation() {
    if (m_animator) m_animator->SetTrigger("PerfectShoot");
}

void Basketer::PlayPuttAnimation() {
    if (m_animator) m_animator->SetTrigger("PuttShoot");
}

void Basketer::PlayRestartAnimation() {
    if (m_animator) m_animator->SetTrigger("Restart");
}

// Without an animator this reports 1, whatever speed was set before.
float Basketer::GetPerfectShotSpeed() const { return m_animator ? m_animator->GetFloat("PerfectShotSpeed") : 1.f; }

void Basketer::SetPerfectShotSpeed(float speed) {
    if (m_animator) m_animator->SetFloat("PerfectShotSpeed", speed);
}

void Basketer::FadeIn() {
    std::vector<engine::SpriteRenderer*> sprites;
    gameObject()->GetComponentsInChildren(sprites, true);
    for (engine::SpriteRenderer* sprite : sprites) {
        // A fade still running from an earlier call would write the same alpha as the new one, so
        // it goes first.
        engine::TweenManager::Instance().KillByTarget(sprite);
        sprite->color = engine::Color::white().WithAlpha(0.f);
        engine::Tween::To([sprite] { return sprite->color.a; }, [sprite](float a) { sprite->color.a = a; }, 1.f, 1.f)
            .SetTarget(sprite);
    }
}

// The fades hold raw sprite pointers, so they must end before the sprites do.
void Basketer::OnDestroy() {
    std::vector<engine::SpriteRenderer*> sprites;
    gameObject()->GetComponentsInChildren(sprites, true);
    for (engine::SpriteRenderer* sprite : sprites) engine::TweenManager::Instance().KillByTarget(sprite);
}
