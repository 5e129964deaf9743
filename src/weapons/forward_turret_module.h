#pragma once

#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "weapons/gun_module.h"

namespace dg {

// A spinning turret that fires one bullet from every soldier each period, whether or not an
// enemy is near, along the barrels as they face at that moment.
class ForwardTurretModule : public GunModule {
    DG_COMPONENT(ForwardTurretModule)
public:
    Ref<Transform> turretBody;
    float rotateSpeed = 0.0f;  // degrees per second
    float angle = 0.0f;        // accumulated spin, never wrapped

    void UpdateModule(float delta) override;
    void Upgrade(const UpgradeParams& upgradeParams) override;
};

}  // namespace dg
