/*
 * Has the unit's levels delivered to the module from waking on; a level resets its own health and
 * replaces the craft-wide health factor.
 */
#include "stats/health_module.h"

#include "ship/unit_listener.h"

namespace dg {

void HealthModule::Awake() {
    Initialize();
    ListenToUnit(gameObject(), *this,
                 [](auto& self, std::span<const float> params) { self.Upgrade(params); });
}

void HealthModule::Upgrade(std::span<const float> upgradeParams) {
    ResetHealth();
    healthMultiplier = UnitParam(upgradeParams, UnitUpgradeType::MULTIPLIER);
}

}  // namespace dg
