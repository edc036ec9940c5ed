/*
 * Builds the tutorial thumb's looping gesture in code and ties its timed events to the isThumbDown
 * flag. The constructor registers the handlers by name, and the clip fires those same names, so
 * the strings in both places must match.
 */
#include "Game/Entities/TutoThumbMovement.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

TutoThumbMovement::TutoThumbMovement() {
    RegisterAnimationHook("OnThumbDown", [this] { OnThumbDown(); });
    RegisterAnimationHook("OnThumbUp", [this] { OnThumbUp(); });
}

std::shared_ptr<const engine::AnimatorController> TutoThumbMovement::Controller() {
    using engine::AnimationClip;
    using P = AnimationClip::Property;
    // 0.0-0.35 hover, 0.35-0.5 press (shrinks), 0.5-1.3 pull back, 1.3-1.6 hold (the shot is
    // aimed), 1.6-1.75 lift, 1.75-2.3 drift back to the start.
    auto clip = std::make_shared<AnimationClip>("ThumbPull", 2.3f, true);
    // The position and scale curves end on the values they start with, so the loop restarts
    // without a jump.
    clip->AddCurve("", P::PositionX,
                   AnimationClip::LinearCurve({{0.f, 0.f}, {0.5f, 0.f}, {1.3f, pullX}, {1.75f, pullX}, {2.3f, 0.f}}));
    clip->AddCurve("", P::PositionY,
                   AnimationClip::LinearCurve({{0.f, 0.f}, {0.5f, 0.f}, {1.3f, pullY}, {1.75f, pullY}, {2.3f, 0.f}}));
    for (P axis : {P::ScaleX, P::ScaleY})
        clip->AddCurve("", axis,
                       AnimationClip::LinearCurve({{0.f, 1.f}, {0.35f, 1.f}, {0.5f, 0.86f}, {1.6f, 0.86f}, {1.75f, 1.f}, {2.3f, 1.f}}));
    // The events sit on curve keys: 0.5 is where the shrink ends and the pull begins, 1.6 where
    // the thumb starts to grow back. Moving a key means moving its event too.
    clip->AddEvent(0.5f, "OnThumbDown");
    clip->AddEvent(1.6f, "OnThumbUp");
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("ThumbPull", clip);
    return controller;
}
