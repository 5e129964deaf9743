#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/scene/object.h"

namespace dg {

class GameObject;

enum class Space { Self, World };

// Position, rotation and scale of one game object, relative to its parent.
//
// Local position is in the parent's space with the parent's scale included:
// world = parent.position + parent.rotation * (parent.scale ⊙ local). World values are
// computed from the chain of parents on every call (nothing is cached), so worker threads may
// write distinct transforms as long as no one changes their parents meanwhile. The world reads
// are inline: the crowd reads them tens of thousands of times a frame, and a call that hands
// back a Vector3 or Quaternion passes it through memory, which costs more than the maths.
class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *gameObject_; }
    const std::shared_ptr<LifeToken>& Token() const;

    // --- local pose ---------------------------------------------------------------------
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Moved();
    }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q;
        Moved();
    }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Moved();
    }
    // Degrees, each component in [0, 360); identity reads exactly (0, 0, 0).
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(Vector3 degrees);

    // --- world pose ---------------------------------------------------------------------
    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Quaternion Rotation() const;
    void SetRotation(Quaternion world);
    Vector3 EulerAngles() const;
    void SetEulerAngles(Vector3 degrees);
    Vector3 LossyScale() const;
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;

    // --- conversions ----------------------------------------------------------------------
    Vector3 TransformPoint(Vector3 local) const;  // scale, rotation and position
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const;  // rotation only
    Vector3 TransformVector(Vector3 local) const;     // scale and rotation
    Matrix4x4 LocalToWorldMatrix() const;

    // --- movement -------------------------------------------------------------------------
    void Translate(Vector3 delta, Space relativeTo = Space::World);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    // Turns forward toward the target with world up as up. A target at our own position
    // keeps the current rotation.
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::Up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::Up());

    // --- hierarchy --------------------------------------------------------------------------
    Transform* Parent() const { return parent_; }
    // Re-parents; with `worldPositionStays` the world position, rotation and scale are kept and
    // the local values recomputed, otherwise the local values are kept. Refuses (returns
    // false) to make an object its own ancestor. Activity follows the new parent.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Direct children only, first match in sibling order; inactive children count.
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too

    // Changes whenever this transform or an ancestor is re-parented, or a rigid body comes or
    // goes on one of them: what a collider's body lookup may be kept against.
    uint64_t HierarchyStamp() const { return hierarchyStamp_; }
    // Gives this transform and all below it a new hierarchy stamp.
    void StampSubtree();

private:
    friend class GameObject;
    friend class Scene;
    friend class TransformAccess;  // job workers write poses without touching the scene
    void DetachFromParent();
    // The local rotation under `parent` that gives `world`.
    static Quaternion InverseRotationOf(const Transform& parent, Quaternion world);
    // Out-of-line forms for the deeper levels of a chain (an inline form cannot recurse).
    Vector3 InverseTransformPointFromRoot(Vector3 world) const;
    Quaternion RotationFromRoot() const;
    Vector3 LossyScaleFromRoot() const;
    // Tells the scene that this pose changed: the physics re-reads the colliders of the
    // transforms on the scene's moved list (and below them) before its next query.
    void Moved();

    // What a world pose reads comes first, right after its object's first fields: few cache
    // lines for every collider the physics reads and every transform a job moves.
    Transform* parent_ = nullptr;
    Vector3 localPosition_{};
    Quaternion localRotation_ = Quaternion::Identity();
    Vector3 localScale_ = Vector3::One();
    uint64_t hierarchyStamp_ = 0;
    GameObject* gameObject_;
    std::vector<Transform*> children_;
    uint64_t movedEpoch_ = 0;  // the scene's move epoch when this was last put on its list
};

namespace detail::pose {
// Most transforms that hold others (pools, generators, the craft's body) are unrotated and
// unscaled, and most leaves are unscaled: skipping the quaternion work for them halves the cost
// of a world pose. The shortcuts give the same values as the full maths.
inline bool IsIdentity(Quaternion q) {
    return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f;
}
inline bool IsOne(Vector3 s) {
    return s.x == 1.0f && s.y == 1.0f && s.z == 1.0f;
}
inline float SafeInverse(float v) {
    return v == 0.0f ? 0.0f : 1.0f / v;
}
inline Vector3 DivideSafe(Vector3 v, Vector3 by) {
    return {v.x * SafeInverse(by.x), v.y * SafeInverse(by.y), v.z * SafeInverse(by.z)};
}
inline Vector3 Turn(Quaternion q, Vector3 v) {
    return IsIdentity(q) ? v : q * v;
}
inline Vector3 Unrotate(Quaternion q, Vector3 v) {
    return IsIdentity(q) ? v : Quaternion::Inverse(q) * v;
}
inline Quaternion Compose(Quaternion parent, Quaternion local) {
    return IsIdentity(parent) ? local : parent * local;
}
inline Vector3 ScaleBy(Vector3 s, Vector3 v) {
    return IsOne(s) ? v : Vector3::Scale(s, v);
}
inline Vector3 UnscaleBy(Vector3 s, Vector3 v) {
    return IsOne(s) ? v : DivideSafe(v, s);
}
}  // namespace detail::pose

// Points go up the chain in a loop: the steps, in the order, of applying each parent in turn.
inline Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = local;
    for (const Transform* t = this; t; t = t->parent_)
        p = t->localPosition_ +
            detail::pose::Turn(t->localRotation_, detail::pose::ScaleBy(t->localScale_, p));
    return p;
}

inline Vector3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

// Rotations, scales and inverse points are worked out from the root down (a product rounds
// differently in another order); a child of a root, most of the crowd, needs no call.
inline Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 p = parent_ ? parent_->InverseTransformPointFromRoot(world) : world;
    return detail::pose::UnscaleBy(localScale_,
                                   detail::pose::Unrotate(localRotation_, p - localPosition_));
}

inline Quaternion Transform::Rotation() const {
    if (!parent_) return localRotation_;
    const Quaternion above =
        parent_->parent_ ? parent_->RotationFromRoot() : parent_->localRotation_;
    return detail::pose::Compose(above, localRotation_);
}

inline Quaternion Transform::InverseRotationOf(const Transform& parent, Quaternion world) {
    const Quaternion p = parent.Rotation();
    return detail::pose::IsIdentity(p) ? world : Quaternion::Inverse(p) * world;
}

inline Vector3 Transform::LossyScale() const {
    if (!parent_) return localScale_;
    const Vector3 above = parent_->parent_ ? parent_->LossyScaleFromRoot() : parent_->localScale_;
    return Vector3::Scale(above, localScale_);
}

}  // namespace dg
