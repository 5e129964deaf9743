/*
 * Ties the shared multiplier logic to the bought health stat and to health modules, with a stock
 * health recompute after each write.
 */
#include "stats/ship_health_system.h"

#include "meta/health_multiplier.h"
#include "ship/main_module.h"
#include "stats/health_module.h"

namespace dg {

void ShipHealthSystem::Awake() {
    Listen(GetComponent<HealthMultiplier>());
}

void ShipHealthSystem::Start() {
    TakeStock(GetComponent<HealthMultiplier>());
    // Listed before the update below, so the main module receives the starting factor too.
    if (MainModule* main = GetComponent<MainModule>()) List(*main);
    UpdateMultipliers();
}

const PassiveModule* ShipHealthSystem::AsBooster(BaseModule& module) const {
    return dynamic_cast<const HealthModule*>(&module);
}

void ShipHealthSystem::Apply(BaseModule& module, float value) const {
    module.Stats().healthMultiplier = value;
    // Must follow the write, so that the recompute sees the new factor.
    module.UpdateStockHealth();
}

}  // namespace dg
