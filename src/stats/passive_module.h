#pragma once

#include <span>

#include "ship/base_module.h"
#include "ship/unit_upgrade_type.h"

namespace dg {

// A module whose whole job is one number taken from its upgrade unit: the craft's stat
// systems read it while the module is connected. The level-0 announcement overwrites the
// default, so the default only shows on a module without a unit.
class PassiveModule : public BaseModule {
public:
    void Awake() override;
    // Every level of the unit: full health again and the new value of the module's slot.
    void Upgrade(std::span<const float> upgradeParams);

    // The number; each kind reads it under its own name as well.
    float Value() const { return value_; }

protected:
    PassiveModule(UnitUpgradeType slot, float value) : slot_(slot), value_(value) {}

private:
    UnitUpgradeType slot_;
    float value_;
};

}  // namespace dg
