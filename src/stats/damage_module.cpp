/*
 * Subscribes the module to its unit's levels on waking; a level restores its health and replaces
 * the damage factor with the MULTIPLIER entry.
 */
#include "stats/damage_module.h"

#include "ship/unit_listener.h"

namespace dg {

void DamageModule::Awake() {
    Initialize();
    ListenToUnit(gameObject(), *this,
                 [](auto& self, std::span<const float> params) { self.Upgrade(params); });
}

void DamageModule::Upgrade(std::span<const float> upgradeParams) {
    ResetHealth();
    damageMultiplier = UnitParam(upgradeParams, UnitUpgradeType::MULTIPLIER);
}

}  // namespace dg
