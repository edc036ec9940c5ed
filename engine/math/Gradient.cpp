/*
 * Samples two independent key tracks, one for RGB and one for alpha, and joins them into one
 * colour. SetKeys sorts both by time, which the binary search in KeyBefore relies on. Evaluate
 * then finds the key at or before the time and mixes towards the next by the fraction from Blend.
 */
#include "engine/math/Gradient.h"

#include <algorithm>

namespace engine {

namespace {
// Index of the last key at or before `time` (keys sorted); -1 before the first key.
template <class Key>
int KeyBefore(const std::vector<Key>& keys, float time) {
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    // With keys at 0, 0.5 and 1, time 0.5 finds the key at 1 as the first later one and returns
    // index 1.
    return static_cast<int>(after - keys.begin()) - 1;
}

// Position between keys i and i + 1 in [0, 1], or -1 when time lies outside the keys.
template <class Key>
float Blend(const std::vector<Key>& keys, int i, float time, Gradient::Mode mode) {
    // A fraction of 0 makes Evaluate hold a single key's value.
    if (i < 0 || i + 1 >= static_cast<int>(keys.size()) || mode == Gradient::Mode::Fixed) return 0.f;
    const float span = keys[i + 1].time - keys[i].time;
    return span > 0.f ? (time - keys[i].time) / span : 1.f;
}

template <class Key>
void SortByTime(std::vector<Key>& keys) {
    // Stability matters for keys sharing a time: the curve runs up to the first of them and
    // continues from the last, which gives a hard edge.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}
}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    m_colorKeys = std::move(colorKeys);
    m_alphaKeys = std::move(alphaKeys);
    SortByTime(m_colorKeys);
    SortByTime(m_alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    Color result = Color::white();
    if (!m_colorKeys.empty()) {
        const int i = KeyBefore(m_colorKeys, time);
        const Color from = m_colorKeys[std::max(i, 0)].color;
        const float f = Blend(m_colorKeys, i, time, mode);
        // Key i + 1 is read only for a positive fraction, because Blend returns 0 whenever that
        // index would be past the end.
        const Color to = f > 0.f ? m_colorKeys[i + 1].color : from;
        result = Color::Lerp(from, to, f);
    }
    // Drops the alpha stored in the colour keys.
    result.a = 1.f;
    if (!m_alphaKeys.empty()) {
        const int i = KeyBefore(m_alphaKeys, time);
        const float from = m_alphaKeys[std::max(i, 0)].alpha;
        const float f = Blend(m_alphaKeys, i, time, mode);
        const float to = f > 0.f ? m_alphaKeys[i + 1].alpha : from;
        result.a = from + (to - from) * f;
    }
    return result;
}

}  // namespace engine
