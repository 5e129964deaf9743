/*
 * Subscribes to its unit's upgrade event on waking and, at each upgrade, resets health and
 * replaces the range, period, damage and knock-back that ForceFieldSystem reads afresh at every
 * pulse.
 */
#include "weapons/force_field_module.h"

#include "platform/scene/game_object.h"
#include "ship/unit_listener.h"
#include "ship/upgrade_unit.h"

namespace dg {

void ForceFieldModule::Awake() {
    Initialize();
    if (UpgradeUnit* unit = GetComponent<UpgradeUnit>()) {
        unit->OnUnitUpgrade.Add([this](const UpgradeParams& p) { Upgrade(p); });
    }
}

void ForceFieldModule::Upgrade(const UpgradeParams& p) {
    ResetHealth();
    range_ = UnitParam(p, UnitUpgradeType::RANGE);
    timer_ = UnitParam(p, UnitUpgradeType::TIMER);
    damage_ = UnitParam(p, UnitUpgradeType::DAMAGE);
    knockback_ = UnitParam(p, UnitUpgradeType::KNOCKBACK);
}

}  // namespace dg
