/*
 * Integer counterpart of Vector3, reached from float positions by rounding or flooring each
 * component, with component-wise arithmetic and exact equality. The std::hash specialization lets
 * it be a key in unordered containers; it reads the same three components as ==, so equal vectors
 * hash alike.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/math/mathf.h"
#include "platform/math/vector3.h"

namespace dg {

// Integer 3-vector, e.g. a grid cell.
struct Vector3Int {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;

    static constexpr Vector3Int Zero() { return {0, 0, 0}; }
    static constexpr Vector3Int One() { return {1, 1, 1}; }

    // Halves round to even, like Mathf::RoundToInt.
    static Vector3Int RoundToInt(Vector3 v) {
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
    }
    // Flooring sends -0.5 to -1, not 0, so cells stay equally wide on both sides of zero.
    static Vector3Int FloorToInt(Vector3 v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
    }

    constexpr Vector3Int& operator+=(Vector3Int o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3Int& operator-=(Vector3Int o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
};

constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3Int operator-(Vector3Int v) {
    return {-v.x, -v.y, -v.z};
}
// Products must fit int32_t, as signed overflow is undefined: 50000 * 50000 is already too large.
constexpr Vector3Int operator*(Vector3Int v, int32_t s) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3Int operator*(int32_t s, Vector3Int v) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr bool operator==(Vector3Int a, Vector3Int b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
constexpr bool operator!=(Vector3Int a, Vector3Int b) {
    return !(a == b);
}

}  // namespace dg

template <>
struct std::hash<dg::Vector3Int> {
    std::size_t operator()(dg::Vector3Int v) const noexcept {
        std::size_t h = std::hash<int32_t>{}(v.x);
        // The right side is computed from the old h before the xor. Mixing in shifted h makes the
        // order of components count; a bare xor of three hashes would give (1, 2, 3) and (3, 2, 1)
        // the same value.
        h ^= std::hash<int32_t>{}(v.y) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        h ^= std::hash<int32_t>{}(v.z) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        return h;
    }
};
