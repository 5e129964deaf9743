/*
 * Stores poses relative to the parent and derives world values by walking the parent links. A
 * world setter converts its value into the parent's space, stores the local result, then calls
 * Moved so the scene lists the transform. Re-parenting edits both ends of the link, parent_ and
 * the parent's children_, restamps the subtree and tells the scene if activity changes.
 */
#include "platform/scene/transform.h"

#include <algorithm>

#include "platform/assert.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace dg {

using namespace detail::pose;

const std::shared_ptr<LifeToken>& Transform::Token() const {
    return gameObject_->Token();
}

Vector3 Transform::LocalEulerAngles() const {
    return localRotation_.EulerAngles();
}
void Transform::SetLocalEulerAngles(Vector3 degrees) {
    localRotation_ = Quaternion::Euler(degrees);
    Moved();
}

void Transform::Moved() {
    Scene& scene = gameObject_->scene();
    // Repeated writes within one epoch stop here: SetPositionAndRotation calls Moved twice, but
    // the second call finds equal epochs and adds nothing.
    if (movedEpoch_ == scene.moveEpoch_) return;  // already on the list
    movedEpoch_ = scene.moveEpoch_;
    scene.NoteMoved(*this);
}

void Transform::StampSubtree() {
    // The counter grows once per call and the whole subtree shares the result: from 7, this
    // transform and all its descendants get 8.
    const uint64_t stamp = ++gameObject_->scene().hierarchyVersion_;
    auto stampAll = [stamp](auto& self, Transform& t) -> void {
        t.hierarchyStamp_ = stamp;
        for (Transform* child : t.children_)
            self(self, *child);
    };
    stampAll(stampAll, *this);
}

void Transform::SetPosition(Vector3 world) {
    // The parent's scale is divided out too: under an unrotated parent at x = 10 with scale 2,
    // world x = 14 stores (14 - 10) / 2 = 2. A zero scale axis stores 0.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Moved();
}

void Transform::SetRotation(Quaternion world) {
    localRotation_ = parent_ ? InverseRotationOf(*parent_, world) : world;
    Moved();
}

Vector3 Transform::EulerAngles() const {
    return Rotation().EulerAngles();
}
void Transform::SetEulerAngles(Vector3 degrees) {
    SetRotation(Quaternion::Euler(degrees));
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::Forward() const {
    return Rotation() * Vector3::Forward();
}
Vector3 Transform::Right() const {
    return Rotation() * Vector3::Right();
}
Vector3 Transform::Up() const {
    return Rotation() * Vector3::Up();
}

Vector3 Transform::TransformDirection(Vector3 local) const {
    return Rotation() * local;
}

// Deep chains leave the inline forms through these, which recurse through them in turn.
Vector3 Transform::InverseTransformPointFromRoot(Vector3 world) const {
    return InverseTransformPoint(world);
}
Quaternion Transform::RotationFromRoot() const {
    return Rotation();
}
Vector3 Transform::LossyScaleFromRoot() const {
    return LossyScale();
}

Vector3 Transform::TransformVector(Vector3 local) const {
    // Scale comes before rotation at each level, and position is left out, so the result is an
    // offset rather than a point.
    Vector3 v = Turn(localRotation_, ScaleBy(localScale_, local));
    return parent_ ? parent_->TransformVector(v) : v;
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    // Only rotation is applied, so a Self move of 3 covers 3 world units even under a scaled
    // parent.
    if (relativeTo == Space::Self) delta = TransformDirection(delta);
    SetPosition(Position() + delta);
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion turn = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the transform's own axes, with no need for the
        // parent's rotation; the World branch multiplies on the left.
        localRotation_ = localRotation_ * turn;
        Moved();
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        localRotation_ = localRotation_ * turn;
        Moved();
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 direction = target - Position();
    // This is a squared length, so targets closer than 0.00001 units count as our own position.
    if (direction.SqrMagnitude() < 1e-10f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, Vector3 worldUp) {
    LookAt(target.Position(), worldUp);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    // From the back: pools hand out the child they took back last, their last one.
    auto& siblings = parent_->children_;
    const auto it = std::find(siblings.rbegin(), siblings.rend(), this);
    DG_ASSERT(it != siblings.rend());  // a child is on its parent's list
    // A reverse iterator's base() lies one past its element: for the last child it is end(), hence
    // the step back.
    siblings.erase(it.base() - 1);
    parent_ = nullptr;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return true;
    // IsChildOf is also true for the transform itself, so this refuses self-parenting as well as
    // loops through descendants.
    if (parent && parent->IsChildOf(*this)) return false;
    // The world pose to keep (not needed when the local values are kept: pools re-parent
    // every shot).
    const Vector3 position = worldPositionStays ? Position() : Vector3::Zero();
    const Quaternion rotation = worldPositionStays ? Rotation() : Quaternion::Identity();
    const Vector3 scale = worldPositionStays ? LossyScale() : Vector3::One();
    // The world values must be read before this point, while parent_ still leads up the old chain.
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    StampSubtree();
    Moved();
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        // Scale is kept per axis: a world scale of 3 under a parent of 2 gives 1.5, and a parent
        // axis of 0 gives 0. Moved has already run for this change.
        localScale_ = parent_ ? DivideSafe(scale, parent_->LossyScale()) : scale;
    }
    GameObject& go = *gameObject_;
    // The parent's activeInHierarchy_ already sums up its ancestors, so one level is enough.
    const bool active = go.activeSelf_ && (!parent_ || parent_->gameObject_->activeInHierarchy_);
    if (active != go.activeInHierarchy_) go.scene().ActivityChanged(go);
    return true;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    const auto it = std::find(s.begin(), s.end(), this);
    DG_ASSERT(it != s.end());
    s.erase(it);
    // Clamped after the erase, so the upper bound means append: with three children, index 3
    // becomes 2, the end of the remaining two. SetAsLastSibling relies on this.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* child : children_) {
        if (child->gameObject_->Name() == name) return child;
    }
    return nullptr;
}

}  // namespace dg
