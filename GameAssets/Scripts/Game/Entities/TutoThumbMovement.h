#pragma once
#include <memory>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Component.h"

namespace engine {
class AnimatorController;
}

// The drawn thumb of the putting tutorial. Its animation clip presses the thumb, pulls it back
// and lifts it, calling OnThumbDown and OnThumbUp at the moments it touches and leaves the glass.
class TutoThumbMovement : public engine::Component, public engine::AnimationEventReceiver {
public:
    bool isThumbDown = false;

    TutoThumbMovement();

    void OnThumbDown() { isThumbDown = true; }
    void OnThumbUp() { isThumbDown = false; }

    // The pull the thumb draws, in its container's local pixels (from the press point).
    static constexpr float pullX = -150.f;
    static constexpr float pullY = -190.f;
    // The looping press, pull and lift, on the thumb object itself.
    static std::shared_ptr<const engine::AnimatorController> Controller();
};
