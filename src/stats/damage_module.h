#pragma once

#include <span>

#include "ship/base_module.h"

namespace dg {

// A passive module. Raises the damage of the whole craft's weapons by its factor while connected.
// Its number comes from its upgrade unit: the level-0 announcement overwrites the default.
class DamageModule : public BaseModule {
    DG_COMPONENT(DamageModule)
public:
    float damageMultiplier = 1.0f;

    float DamageMultiplier() const { return damageMultiplier; }

    void Awake() override;
    // Every level of the unit: full health again and the new MULTIPLIER parameter.
    void Upgrade(std::span<const float> upgradeParams);
};

}  // namespace dg
