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
// write distinct transforms as long as no one changes their parents meanwhile.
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

}  // namespace dg
