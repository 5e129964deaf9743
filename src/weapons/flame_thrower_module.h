#pragma once

#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/scene/object.h"
#include "weapons/gun_module.h"

namespace dg {

// Fires no bullets: while enemies are within range, each soldier's flame box hurts every mob
// inside it once per period.
class FlameThrowerModule : public GunModule {
    DG_COMPONENT(FlameThrowerModule)
public:
    // One per soldier, same order: the first active box on the soldier or its children.
    std::vector<Ref<BoxCollider>> soldiersColliders;

    void UpdateModule(float delta) override;
    void Upgrade(const UpgradeParams& upgradeParams) override;

private:
    std::vector<PhysicsHit> burnt_;  // one box's finds, kept for its capacity
};

}  // namespace dg
