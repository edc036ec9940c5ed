#include "engine/tween/TweenPath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace engine {

int TweenPath::Segments(float duration, int vibrato) {
    const float n = std::max(0.f, duration) * static_cast<float>(std::max(0, vibrato));
    return std::clamp(static_cast<int>(n), 2, 1000);
}

TweenPath TweenPath::Punch(Vector3 punch, float duration, int vibrato, float elasticity) {
    const int n = Segments(duration, vibrato);
    elasticity = std::clamp(elasticity, 0.f, 1.f);
    TweenPath path;
    path.m_points.push_back(Vector3::zero());
    for (int i = 1; i < n; ++i) {
        const float decay = 1.f - static_cast<float>(i - 1) / static_cast<float>(n - 1);
        const bool rebound = i % 2 == 0;  // every other swing passes back beyond the start
        path.m_points.push_back(punch * (decay * (rebound ? -elasticity : 1.f)));
    }
    path.m_points.push_back(Vector3::zero());
    // Swings grow longer as they calm down, so the hit is quick and the settling slow.
    const float total = static_cast<float>(n * (n + 1)) * 0.5f;
    float acc = 0.f;
    path.m_times.push_back(0.f);
    for (int i = 1; i <= n; ++i) {
        acc += static_cast<float>(i);
        path.m_times.push_back(i == n ? 1.f : acc / total);
    }
    return path;
}

TweenPath TweenPath::Shake(Vector3 strength, float duration, int vibrato, float randomness, bool fadeOut) {
    const int n = Segments(duration, vibrato);
    const float spread = std::clamp(randomness, 0.f, 180.f) / 180.f;
    // Each axis swings to the other side of the start every move; with randomness some moves keep
    // their side and sizes vary, so the axes fall out of step and the motion wanders.
    float sign[3];
    for (float& s : sign) s = Random::value() < 0.5f ? -1.f : 1.f;
    const float axes[3] = {strength.x, strength.y, strength.z};
    TweenPath path;
    path.m_points.push_back(Vector3::zero());
    path.m_times.push_back(0.f);
    for (int i = 1; i < n; ++i) {
        const float fade = fadeOut ? 1.f - static_cast<float>(i - 1) / static_cast<float>(n) : 1.f;
        float offset[3];
        for (int a = 0; a < 3; ++a) {
            if (Random::value() >= spread * 0.5f) sign[a] = -sign[a];
            offset[a] = axes[a] * fade * sign[a] * (1.f - spread * Random::value());
        }
        path.m_points.push_back({offset[0], offset[1], offset[2]});
        path.m_times.push_back(static_cast<float>(i) / static_cast<float>(n));
    }
    path.m_points.push_back(Vector3::zero());
    path.m_times.push_back(1.f);
    return path;
}

Vector3 TweenPath::Evaluate(float u) const {
    if (!(u > 0.f) || u >= 1.f || m_points.size() < 2) return Vector3::zero();
    const auto next = std::upper_bound(m_times.begin(), m_times.end(), u);
    const size_t i = static_cast<size_t>(next - m_times.begin());
    const float span = m_times[i] - m_times[i - 1];
    const float f = span > 0.f ? (u - m_times[i - 1]) / span : 1.f;
    return Vector3::Lerp(m_points[i - 1], m_points[i], f);
}

}  // namespace engine
