#pragma once

#include <vector>

#include "platform/math/vector3.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "ship/base_module.h"
#include "ship/unit_upgrade_type.h"
#include "weapons/guard.h"

namespace dg {

// Carries the guards. Its numbers go to every guard at each upgrade (its damage is the
// guards' own: the craft's damage multiplier does not touch it). Once GuardRoundSystem has
// placed its rotating body at the craft's centre, it spins that body every physics step.
class GuardModule : public BaseModule {
    DG_COMPONENT(GuardModule)
public:
    // The size of the arrangement at scale 1.
    static constexpr float RANGE_UNIT = 3.5f;

    void Awake() override;
    void Upgrade(const UpgradeParams& upgradeParams);
    void SetRotationPosition(Vector3 position);
    void UpdateModule(float delta) override;

    float RotateSpeed() const { return rotateSpeed_ * 0.25f; }
    float Range() const { return range_; }
    void SetRange(float value);
    float Damage() const { return damage_; }
    float Knockback() const { return knockback_; }
    bool HasRotation() const { return hasRotation_; }
    Transform* RotationBody() const { return rotationBody_.get(); }
    // The active guards among the children, looked up at each read.
    std::vector<Guard*> Guards() const;

private:
    Ref<Transform> rotationBody_;
    float range_ = 0.0f;
    float knockback_ = 0.0f;
    float damage_ = 0.0f;
    float angle_ = 0.0f;
    float rotateSpeed_ = 0.0f;
    std::vector<Ref<Guard>> guards_;
    bool hasRotation_ = false;
};

}  // namespace dg
