#pragma once

#include "weapons/gun_module.h"

namespace dg {

// Riflemen: when enemies are within range, every soldier fires one bullet each period, the
// first at the closest enemy.
class StormtrooperModule : public GunModule {
    DG_COMPONENT(StormtrooperModule)
public:
    void UpdateModule(float delta) override;
    void Upgrade(const UpgradeParams& upgradeParams) override;
};

}  // namespace dg
