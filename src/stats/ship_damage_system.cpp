/*
 * Ties the shared multiplier logic to the bought damage stat and to damage modules, and writes the
 * resulting factor into module stats.
 */
#include "stats/ship_damage_system.h"

#include "meta/damage_multiplier.h"
#include "stats/damage_module.h"

namespace dg {

void ShipDamageSystem::Awake() {
    Listen(GetComponent<DamageMultiplier>());
}

void ShipDamageSystem::Start() {
    TakeStock(GetComponent<DamageMultiplier>());
}

// The cast gives null for other module kinds, which the base takes as no booster.
const PassiveModule* ShipDamageSystem::AsBooster(BaseModule& module) const {
    return dynamic_cast<const DamageModule*>(&module);
}

void ShipDamageSystem::Apply(BaseModule& module, float value) const {
    module.Stats().damageMultiplier = value;
}

}  // namespace dg
