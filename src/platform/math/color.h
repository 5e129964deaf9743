/*
 * Holds colours in two forms: float components for arithmetic and blending, and bytes for compact
 * storage. Color32::FromColor and ToColor convert between them by scaling with 255 alone, with no
 * gamma curve. Float arithmetic does not clamp, so results may leave [0, 1] until Lerp's inputs or
 * FromColor bring them back in range.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/math/mathf.h"

namespace dg {

// Linear RGBA, components nominally in [0, 1].
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Yellow() { return {1.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    // Transparent black, so blending from White to Clear darkens as it fades: halfway is 0.5 in
    // all four components.
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // A t outside [0, 1] extrapolates: from 0 to 1 at t = 1.5 gives 1.5.
    static constexpr Color LerpUnclamped(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    static constexpr Color Lerp(Color x, Color y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }

    // "#RRGGBB" or "#RRGGBBAA" (hex digits in either case); nothing on any other text.
    static std::optional<Color> FromHex(std::string_view text);
};

// The arithmetic operators treat alpha like the other components, so adding two opaque colours
// gives an alpha of 2.
constexpr Color operator+(Color x, Color y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(Color x, Color y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(Color c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, Color c) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator/(Color c, float s) {
    return {c.r / s, c.g / s, c.b / s, c.a / s};
}

// Equal when the squared distance as a 4-vector is below 1e-10 (1e-5 squared in float).
constexpr bool operator==(Color x, Color y) {
    // Closeness does not chain: two steps of 6e-6 in r each compare equal, but their sum of 1.2e-5
    // does not. A NaN component makes a colour unequal even to itself.
    const float dr = x.r - y.r;
    const float dgreen = x.g - y.g;
    const float db = x.b - y.b;
    const float da = x.a - y.a;
    return dr * dr + dgreen * dgreen + db * db + da * da < 9.99999944e-11f;
}
constexpr bool operator!=(Color x, Color y) {
    return !(x == y);
}

// 8-bit RGBA, e.g. for vertex colours.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    // Each component clamped to [0, 1], scaled by 255 and rounded (halves to even).
    static Color32 FromColor(Color c) {
        auto to8 = [](float v) {
            // 0.5 becomes 127.5 and rounds to 128. Clamping first keeps the result within a byte,
            // and NaN ends up as 0.
            return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f));
        };
        return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
    }
    // Converting back with FromColor restores the same bytes, since the float error is far below
    // half a step.
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

// Exact, unlike the tolerant comparison of Color.
constexpr bool operator==(Color32 x, Color32 y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(Color32 x, Color32 y) {
    return !(x == y);
}

}  // namespace dg
