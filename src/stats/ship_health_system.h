#pragma once

#include "stats/ship_multiplier_system.h"

namespace dg {

// Sets the craft's health multiplier: the bought health stat times the factor of the health
// module connected last, and has every module recompute its stock health. The main module is
// listed too.
class ShipHealthSystem : public ShipMultiplierSystem {
    DG_COMPONENT(ShipHealthSystem)
public:
    void Awake() override;
    // Takes the stat's value, lists the main module and writes the factor at once.
    void Start() override;

    // The named steps of this system, shared with the damage system.
    void HealthModuleUpgrade(std::span<const float> upgradeParams) {
        BoosterUpgrade(upgradeParams);
    }
    void UpdateHealthMultipliers() { UpdateMultipliers(); }

private:
    const PassiveModule* AsBooster(BaseModule& module) const override;
    void Apply(BaseModule& module, float value) const override;
};

}  // namespace dg
