#pragma once
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

// The offsets a punch or a shake travels through: a polyline from zero back to exactly zero,
// walked by the tween's eased progress. Built once when the tween is created.
class TweenPath {
public:
    // Springs towards `punch` and oscillates back, each swing smaller; `vibrato` swings per second
    // (at least two segments), `elasticity` in [0, 1] scales how far the swings pass the start.
    static TweenPath Punch(Vector3 punch, float duration, int vibrato, float elasticity);
    // Jitters within `strength` on each axis; `vibrato` moves per second, `randomness` in degrees
    // (0..180) spreads the size and direction of each move, `fadeOut` shrinks them towards the end.
    static TweenPath Shake(Vector3 strength, float duration, int vibrato, float randomness, bool fadeOut);

    // Offset at progress u; exactly zero at u <= 0 and u >= 1.
    Vector3 Evaluate(float u) const;

private:
    static int Segments(float duration, int vibrato);

    std::vector<Vector3> m_points;  // offsets, first and last are zero
    std::vector<float> m_times;     // progress at each point, 0 .. 1
};

}  // namespace engine
