#pragma once

#include <span>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace dg {

// A job's view of one transform slot: the world and local pose of a transform, or nothing for
// an empty slot (Valid() false: reads give zero / identity, writes are ignored).
//
// Writes go straight to the transform without telling the scene; the job's scheduler tells
// it once the job is done. World reads and writes use the parent chain as it is, so a job
// must not write a transform that is an ancestor of another slot's transform.
class TransformAccess {
public:
    TransformAccess() = default;
    explicit TransformAccess(Transform* transform) : t_(transform) {}

    bool Valid() const { return t_ != nullptr; }
    // Whether this slot holds `transform` (a job may read a pose shared by many slots once).
    bool Is(const Transform* transform) const { return t_ == transform; }

    Vector3 Position() const { return t_ ? t_->Position() : Vector3::Zero(); }
    void SetPosition(Vector3 world) {
        if (t_)
            t_->localPosition_ = t_->parent_ ? t_->parent_->InverseTransformPoint(world) : world;
    }
    Quaternion Rotation() const { return t_ ? t_->Rotation() : Quaternion::Identity(); }
    void SetRotation(Quaternion world) {
        if (t_) {
            t_->localRotation_ =
                t_->parent_ ? Transform::InverseRotationOf(*t_->parent_, world) : world;
        }
    }
    Vector3 LocalPosition() const { return t_ ? t_->localPosition_ : Vector3::Zero(); }
    void SetLocalPosition(Vector3 p) {
        if (t_) t_->localPosition_ = p;
    }
    Quaternion LocalRotation() const { return t_ ? t_->localRotation_ : Quaternion::Identity(); }
    void SetLocalRotation(Quaternion q) {
        if (t_) t_->localRotation_ = q;
    }
    Vector3 LocalScale() const { return t_ ? t_->localScale_ : Vector3::Zero(); }
    void SetLocalScale(Vector3 s) {
        if (t_) t_->localScale_ = s;
    }

private:
    Transform* t_ = nullptr;
};

// The transforms a job visits, by slot. A slot may be empty (set to nullptr, or its object
// destroyed since): the job is still called for it, with an invalid TransformAccess. Inactive
// objects' transforms are visited like any other.
class TransformAccessArray {
public:
    TransformAccessArray() = default;
    explicit TransformAccessArray(int capacity) : created_(true) {
        slots_.reserve(capacity > 0 ? static_cast<size_t>(capacity) : 0);
    }
    explicit TransformAccessArray(std::span<Transform* const> transforms) : created_(true) {
        slots_.reserve(transforms.size());
        for (Transform* t : transforms)
            slots_.emplace_back(t);
    }

    bool IsCreated() const { return created_; }
    void Dispose() {
        slots_.clear();
        slots_.shrink_to_fit();
        created_ = false;
    }

    void Add(Transform* transform) {
        created_ = true;
        slots_.emplace_back(transform);
    }
    // Out-of-range indices are ignored.
    void Set(int index, Transform* transform) {
        if (index >= 0 && index < Length()) slots_[static_cast<size_t>(index)] = transform;
    }
    int Length() const { return static_cast<int>(slots_.size()); }
    // nullptr for an empty slot, a destroyed object or an index out of range.
    Transform* operator[](int index) const {
        if (index < 0 || index >= Length()) return nullptr;
        return slots_[static_cast<size_t>(index)].get();
    }

private:
    std::vector<Ref<Transform>> slots_;
    bool created_ = false;
};

}  // namespace dg
