/*
 * A constexpr colour value whose operators work on all four components, alpha included. Nothing
 * here clamps, so sums, differences and scaled colours can leave [0, 1] until the caller brings
 * them back.
 */
#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// Linear RGBA colour with components in [0, 1].
struct Color {
    float r = 1.f;
    float g = 1.f;
    float b = 1.f;
    float a = 1.f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // t is not clamped, so values outside [0, 1] extrapolate. From 0.2 to 0.6 at t = 0.5 a
    // component becomes 0.4.
    static constexpr Color Lerp(Color x, Color y, float t) { return x + (y - x) * t; }
    // Dividing by 255 makes 255 land on exactly 1; 128 becomes about 0.502.
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    // Parses "#RRGGBB" or "#RRGGBBAA" (the leading '#' is optional). Returns false on malformed text.
    static bool TryParseHex(std::string_view text, Color& out);

    static constexpr Color white() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color clear() { return {0.f, 0.f, 0.f, 0.f}; }
};

}  // namespace engine
