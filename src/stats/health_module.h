#pragma once

#include "stats/passive_module.h"

namespace dg {

// Raises the stock health of every module of the craft by its factor while connected.
class HealthModule : public PassiveModule {
    DG_COMPONENT(HealthModule)
public:
    HealthModule() : PassiveModule(UnitUpgradeType::MULTIPLIER, 1.0f) {}

    float HealthMultiplier() const { return Value(); }
};

}  // namespace dg
