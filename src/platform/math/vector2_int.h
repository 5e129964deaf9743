/*
 * Provides an exact integer 2-vector, conversions from Vector2, and a hash that lets it serve as a
 * key in unordered containers. Arithmetic is per component, and equality and the hash both use x
 * and y in full, so equal vectors hash alike.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/math/mathf.h"
#include "platform/math/vector2.h"

namespace dg {

// Integer 2-vector, e.g. a grid cell.
struct Vector2Int {
    // The hash packs both components into 64 bits, so widening them means changing it too.
    int32_t x = 0;
    int32_t y = 0;

    static constexpr Vector2Int Zero() { return {0, 0}; }
    static constexpr Vector2Int One() { return {1, 1}; }
    static constexpr Vector2Int Up() { return {0, 1}; }
    static constexpr Vector2Int Down() { return {0, -1}; }
    static constexpr Vector2Int Left() { return {-1, 0}; }
    static constexpr Vector2Int Right() { return {1, 0}; }

    // Halves round to even, like Mathf::RoundToInt.
    static Vector2Int RoundToInt(Vector2 v) {
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)};
    }
    static Vector2Int FloorToInt(Vector2 v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)};
    }

    constexpr Vector2Int& operator+=(Vector2Int o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2Int& operator-=(Vector2Int o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
};

// Components must stay within int32_t here and in the other operators, since signed overflow is
// undefined behaviour.
constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2Int operator-(Vector2Int v) {
    return {-v.x, -v.y};
}
constexpr Vector2Int operator*(Vector2Int v, int32_t s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2Int operator*(int32_t s, Vector2Int v) {
    return {v.x * s, v.y * s};
}
constexpr bool operator==(Vector2Int a, Vector2Int b) {
    return a.x == b.x && a.y == b.y;
}
constexpr bool operator!=(Vector2Int a, Vector2Int b) {
    return !(a == b);
}

}  // namespace dg

template <>
struct std::hash<dg::Vector2Int> {
    std::size_t operator()(dg::Vector2Int v) const noexcept {
        // Going through uint32_t stops a negative y from sign-extending over the x half: (1, -1)
        // packs to 0x00000001FFFFFFFF. Distinct vectors therefore get distinct packed values, and
        // (1, 2) differs from (2, 1).
        const uint64_t packed =
            (static_cast<uint64_t>(static_cast<uint32_t>(v.x)) << 32) | static_cast<uint32_t>(v.y);
        return std::hash<uint64_t>{}(packed);
    }
};
