/*
 * Places sphere and box colliders in world space and answers geometric questions about them. Each
 * ComputeWorldShape reads the transform afresh, and the bounds, center and closest point are
 * worked out from the resulting WorldShape, so they follow the current pose. Enabling and
 * disabling a collider enters it in and removes it from its scene's physics world.
 */
#include "platform/physics/collider.h"

#include <algorithm>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace dg {

Bounds WorldShape::ComputeBounds() const {
    if (kind == Kind::Sphere) {
        const Vector3 r{radius, radius, radius};
        return {center - r, center + r};
    }
    const Vector3 u0 = rotation * Vector3::Right();
    const Vector3 u1 = rotation * Vector3::Up();
    const Vector3 u2 = rotation * Vector3::Forward();
    const Vector3 e = halfExtents;
    // Abs picks the farthest corner along each world axis. A unit cube turned 45 degrees about y
    // reaches 0.707 * 0.5 + 0.707 * 0.5 = 0.707 on x and z, and still 0.5 on y.
    const Vector3 ext{
        Mathf::Abs(u0.x) * e.x + Mathf::Abs(u1.x) * e.y + Mathf::Abs(u2.x) * e.z,
        Mathf::Abs(u0.y) * e.x + Mathf::Abs(u1.y) * e.y + Mathf::Abs(u2.y) * e.z,
        Mathf::Abs(u0.z) * e.x + Mathf::Abs(u1.z) * e.y + Mathf::Abs(u2.z) * e.z,
    };
    return {center - ext, center + ext};
}

Rigidbody* Collider::AttachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->Parent()) {
        for (const auto& c : t->gameObject().Components()) {
            // An unregistered body is passed over and the search goes on upward.
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->Registered()) {
                return body;
            }
        }
    }
    return nullptr;
}

Vector3 Collider::WorldCenter() const {
    return ComputeWorldShape().center;
}

Vector3 Collider::ClosestPoint(Vector3 point) const {
    const WorldShape s = ComputeWorldShape();
    if (s.kind == WorldShape::Kind::Sphere) {
        const Vector3 d = point - s.center;
        if (d.SqrMagnitude() <= s.radius * s.radius) return point;
        return s.center + d.Normalized() * s.radius;
    }
    const Quaternion inv = Quaternion::Inverse(s.rotation);
    Vector3 local = inv * (point - s.center);
    // Clamped in the box's own axes, then turned back: half extents (1, 1, 1) bring (3, 0.5, -2)
    // to (1, 0.5, -1).
    local = Vector3::Max(Vector3::Min(local, s.halfExtents), -s.halfExtents);
    return s.center + s.rotation * local;
}

void Collider::OnEnable() {
    scene().physics().Register(*this);
}
void Collider::OnDisable() {
    scene().physics().Unregister(*this);
}

WorldShape SphereCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    const Vector3 s = t.LossyScale();
    WorldShape shape;
    shape.kind = WorldShape::Kind::Sphere;
    // Most spheres sit at their object's origin: its position needs no turn of the offset.
    const bool atOrigin = center.x == 0.0f && center.y == 0.0f && center.z == 0.0f;
    shape.center = atOrigin ? t.Position() : t.TransformPoint(center);
    // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 with scale
    // (1, -3, 2) gives 1.5.
    shape.radius = radius * std::max({Mathf::Abs(s.x), Mathf::Abs(s.y), Mathf::Abs(s.z)});
    return shape;
}

WorldShape BoxCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    const Vector3 s = t.LossyScale();
    WorldShape shape;
    shape.kind = WorldShape::Kind::Box;
    shape.center = t.TransformPoint(center);
    shape.rotation = t.Rotation();
    // Abs keeps mirrored scales from making negative extents, which would cross the limits
    // ClosestPoint clamps to.
    shape.halfExtents = {Mathf::Abs(size.x * s.x) * 0.5f, Mathf::Abs(size.y * s.y) * 0.5f,
                         Mathf::Abs(size.z * s.z) * 0.5f};
    return shape;
}

}  // namespace dg
