#pragma once

#include "stats/passive_module.h"

namespace dg {

// Raises the damage of the whole craft's weapons by its factor while connected.
class DamageModule : public PassiveModule {
    DG_COMPONENT(DamageModule)
public:
    DamageModule() : PassiveModule(UnitUpgradeType::MULTIPLIER, 1.0f) {}

    float DamageMultiplier() const { return Value(); }
};

}  // namespace dg
