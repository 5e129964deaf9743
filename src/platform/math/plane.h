#pragma once

#include "platform/math/mathf.h"
#include "platform/math/ray.h"
#include "platform/math/vector3.h"

namespace dg {

// Points p on the plane satisfy Dot(normal, p) + distance = 0; normal is unit length.
struct Plane {
    Vector3 normal;
    float distance = 0.0f;

    constexpr Plane() = default;
    // Through point, facing normal.
    Plane(Vector3 inNormal, Vector3 point)
        : normal(inNormal.Normalized()), distance(-Vector3::Dot(normal, point)) {}
    Plane(Vector3 inNormal, float d) : normal(inNormal.Normalized()), distance(d) {}
    // Through three points; the normal follows Cross(b - a, c - a).
    Plane(Vector3 a, Vector3 b, Vector3 c)
        : normal(Vector3::Cross(b - a, c - a).Normalized()), distance(-Vector3::Dot(normal, a)) {}

    // Signed: positive on the side the normal points to.
    constexpr float GetDistanceToPoint(Vector3 p) const {
        return Vector3::Dot(normal, p) + distance;
    }
    constexpr bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }
    constexpr Vector3 ClosestPointOnPlane(Vector3 p) const {
        return p - normal * GetDistanceToPoint(p);
    }

    // True when the ray meets the plane in front of its origin; enter is then the distance
    // along the ray's (unit) direction. A hit behind the origin returns false with enter set
    // to that negative distance; a ray parallel to the plane returns false with enter 0.
    bool Raycast(const Ray& ray, float& enter) const {
        const float vdot = Vector3::Dot(ray.direction, normal);
        const float ndot = -Vector3::Dot(ray.origin, normal) - distance;
        if (Mathf::Approximately(vdot, 0.0f)) {
            enter = 0.0f;
            return false;
        }
        enter = ndot / vdot;
        return enter > 0.0f;
    }
};

}  // namespace dg
