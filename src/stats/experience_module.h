#pragma once

#include "stats/passive_module.h"

namespace dg {

// Scales every experience gain of the craft while connected.
class ExperienceModule : public PassiveModule {
    DG_COMPONENT(ExperienceModule)
public:
    ExperienceModule() : PassiveModule(UnitUpgradeType::MULTIPLIER, 1.0f) {}

    float ExperienceMultiplier() const { return Value(); }
};

}  // namespace dg
