#pragma once

#include "weapons/gun_module.h"

namespace dg {

// A heavy gun aimed like the riflemen, whose shells carry a blast radius.
class TankModule : public GunModule {
    DG_COMPONENT(TankModule)
public:
    void UpdateModule(float delta) override;
    void Upgrade(const UpgradeParams& upgradeParams) override;
};

}  // namespace dg
