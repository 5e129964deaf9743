#pragma once

#include "stats/ship_multiplier_system.h"

namespace dg {

// Sets the craft's damage multiplier: the bought damage stat times the factor of the damage
// module connected last.
class ShipDamageSystem : public ShipMultiplierSystem {
    DG_COMPONENT(ShipDamageSystem)
public:
    void Awake() override;
    // Takes the stat's value; nothing is written until the first connection.
    void Start() override;

    // The named steps of this system, shared with the health system.
    void DamageModuleUpgrade(std::span<const float> upgradeParams) {
        BoosterUpgrade(upgradeParams);
    }
    void UpdateDamageMultipliers() { UpdateMultipliers(); }

private:
    const PassiveModule* AsBooster(BaseModule& module) const override;
    void Apply(BaseModule& module, float value) const override;
};

}  // namespace dg
