#pragma once

namespace engine {

// The standard easing curves. Back uses an overshoot, Elastic an amplitude and a period.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

class Easing {
public:
    static constexpr float DefaultOvershoot = 1.70158f;

    // Eased progress for t in [0, 1]; exactly 0 at t <= 0 and exactly 1 at t >= 1 so tweens land on
    // their end values. `overshootOrAmplitude` is Back's overshoot or Elastic's amplitude (below 1
    // counts as 1); `period` is Elastic's period as a fraction of the duration (<= 0 picks 0.3).
    static float Evaluate(Ease ease, float t, float overshootOrAmplitude = DefaultOvershoot, float period = 0.f);
};

}  // namespace engine
