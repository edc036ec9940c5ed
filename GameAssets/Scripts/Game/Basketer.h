#pragma once
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

// The golfer. Its swing clips call the hooks "PreparePefectShotClub", "PreparePefectShotBall",
// "Shoot" and "Woosh", which turn into the events the round controller listens to; its
// operations set the animator's triggers and the perfect swing's speed.
class Basketer : public engine::Component, public engine::AnimationEventReceiver {
public:
    // Set by the golfer builder.
    engine::Animator* m_animator = nullptr;
    engine::GameObject* club = nullptr;

    // Shared by every golfer: the club hits the ball / the swing's sound should start.
    static inline engine::Event<> onShoot;
    static inline engine::Event<> onStartWoosh;
    engine::Event<> onPreparePerfectClub;
    engine::Event<> onPreparePerfectBall;

    Basketer();

    // Animation hooks.
    void Shoot();
    void Woosh();
    void PreparePefectShotClub();
    void PreparePefectShotBall();

    void PlayShootAnimation();
    void PlayPerfectShootAnimation();
    void PlayPuttAnimation();
    void PlayRestartAnimation();
    float GetPerfectShotSpeed() const;
    void SetPerfectShotSpeed(float speed);
    // Every sprite of the golfer turns white and transparent, then fades in over 1 s.
    void FadeIn();

    void OnDestroy() override;
};
