#pragma once

#include "platform/math/vector3.h"

namespace dg {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length (zero if built from a zero direction)

    constexpr Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(direction.Normalized()) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace dg
