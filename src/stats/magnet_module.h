#pragma once

#include "stats/passive_module.h"

namespace dg {

// Widens the craft's collection sweep to its range while connected.
class MagnetModule : public PassiveModule {
    DG_COMPONENT(MagnetModule)
public:
    MagnetModule() : PassiveModule(UnitUpgradeType::RANGE, 1.75f) {}

    float Range() const { return Value(); }
};

}  // namespace dg
