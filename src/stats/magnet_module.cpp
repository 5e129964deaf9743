/*
 * Follows the levels of the module's unit from waking on; a level restores health and takes the
 * collection range from the RANGE entry.
 */
#include "stats/magnet_module.h"

#include "ship/unit_listener.h"

namespace dg {

void MagnetModule::Awake() {
    Initialize();
    ListenToUnit(gameObject(), *this,
                 [](auto& self, std::span<const float> params) { self.Upgrade(params); });
}

void MagnetModule::Upgrade(std::span<const float> upgradeParams) {
    ResetHealth();
    range = UnitParam(upgradeParams, UnitUpgradeType::RANGE);
}

}  // namespace dg
