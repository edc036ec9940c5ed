#include "engine/core/Random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace engine {

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator(5489u);
    return generator;
}

// Uniform on [0, 1] with both ends reachable.
double Unit() { return static_cast<double>(Generator()()) / 4294967295.0; }

// Permutation of 0..255 shuffled once from a fixed seed, doubled to skip wrap-around masks.
const std::array<uint8_t, 512>& Permutation() {
    static const std::array<uint8_t, 512> table = [] {
        std::array<uint8_t, 256> p{};
        for (int i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
        uint32_t state = 0x9E3779B9u;
        for (int i = 255; i > 0; --i) {
            state = state * 1664525u + 1013904223u;  // small LCG: fixed, portable shuffle
            std::swap(p[i], p[(state >> 8) % static_cast<uint32_t>(i + 1)]);
        }
        std::array<uint8_t, 512> doubled{};
        for (int i = 0; i < 512; ++i) doubled[i] = p[i & 255];
        return doubled;
    }();
    return table;
}

float Fade(float t) { return t * t * t * (t * (t * 6.f - 15.f) + 10.f); }

// Dot product of the lattice gradient picked by `hash` with the offset (x, y).
float Gradient(uint8_t hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}
}  // namespace

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

float Random::Range(float min, float max) {
    const float lo = std::min(min, max);
    const float hi = std::max(min, max);
    const float v = static_cast<float>(lo + (static_cast<double>(hi) - lo) * Unit());
    return std::clamp(v, lo, hi);  // rounding must not leave the closed interval
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection sampling keeps every value equally likely.
    const uint64_t limit = (uint64_t{1} << 32) / span * span;
    uint64_t r = 0;
    do {
        r = Generator()();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

float Random::value() { return static_cast<float>(Unit()); }

Vector2 Random::insideUnitCircle() {
    const double angle = Unit() * 6.283185307179586;
    const double radius = std::sqrt(Unit());
    return {static_cast<float>(std::cos(angle) * radius), static_cast<float>(std::sin(angle) * radius)};
}

float Random::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    // The lattice repeats every 256 cells, so wrapping first changes nothing and keeps the casts in range.
    x = std::fmod(x, 256.f);
    y = std::fmod(y, 256.f);
    const auto& p = Permutation();
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int xi = static_cast<int>(fx) & 255;
    const int yi = static_cast<int>(fy) & 255;
    const float dx = x - fx;
    const float dy = y - fy;
    const float u = Fade(dx);
    const float v = Fade(dy);
    const int a = p[xi] + yi;
    const int b = p[xi + 1] + yi;
    const float bottom = std::lerp(Gradient(p[a], dx, dy), Gradient(p[b], dx - 1.f, dy), u);
    const float top = std::lerp(Gradient(p[a + 1], dx, dy - 1.f), Gradient(p[b + 1], dx - 1.f, dy - 1.f), u);
    const float n = std::lerp(bottom, top, v);  // roughly in [-1, 1]
    return std::clamp(n * 0.5f + 0.5f, 0.f, 1.f);
}

}  // namespace engine
