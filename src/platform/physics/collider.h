#pragma once

#include <cstdint>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"

namespace dg {

class Rigidbody;
class PhysicsWorld;

// An axis-aligned box in world space.
struct Bounds {
    Vector3 min;
    Vector3 max;

    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Extents() const { return (max - min) * 0.5f; }
    Vector3 Size() const { return max - min; }
    bool Contains(Vector3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
               p.z <= max.z;
    }
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
};

// A collider's shape placed in world space: a sphere (center, radius) or an oriented box
// (center, rotation, half extents).
struct WorldShape {
    enum class Kind : uint8_t { Sphere, Box };
    Kind kind = Kind::Sphere;
    Vector3 center{};
    float radius = 0.0f;
    Quaternion rotation = Quaternion::Identity();
    Vector3 halfExtents{};

    Bounds ComputeBounds() const;
};

// Base of the sphere and box colliders. A collider takes part in contacts and queries only
// while it is enabled and its object is active in the hierarchy: it joins the scene's physics
// world in OnEnable and leaves in OnDisable. Leaving forgets its contacts without exit
// callbacks on either side, so enabling it again starts over with an enter.
//
// Its layer is its object's layer. Its rigid body is the nearest enabled Rigidbody on its own
// object or an ancestor (see AttachedRigidbody).
class Collider : public Component {
public:
    bool isTrigger = false;
    Vector3 center{};  // in the object's local space

    // The body this collider belongs to: its own object's, else the nearest ancestor's;
    // nullptr when there is none (a static collider).
    Rigidbody* AttachedRigidbody() const;
    // The shape as it is placed now (reads the transform).
    virtual WorldShape ComputeWorldShape() const = 0;
    Bounds WorldBounds() const { return ComputeWorldShape().ComputeBounds(); }
    Vector3 WorldCenter() const;
    // The point of this collider closest to `point` (the point itself when inside).
    Vector3 ClosestPoint(Vector3 point) const;
    // Taking part in physics right now.
    bool Registered() const { return slot_ >= 0; }

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;

    int slot_ = -1;                     // index in the world's collider list while registered
    uint32_t stamp_ = 0;                // registration number: the order of pairs and query results
    Collider* nextOnObject_ = nullptr;  // the next registered collider of the same object
    Rigidbody* cachedBody_ = nullptr;
    uint64_t cachedBodyKey_ = ~0ull;
};

}  // namespace dg
