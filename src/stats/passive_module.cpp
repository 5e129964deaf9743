/*
 * Lets one listener serve different stat modules: a unit level restores health, then stores the
 * entry picked by the slot given at construction.
 */
#include "stats/passive_module.h"

#include "ship/unit_listener.h"

namespace dg {

void PassiveModule::Awake() {
    Initialize();
    ListenToUnit(gameObject(), *this,
                 [](auto& self, std::span<const float> params) { self.Upgrade(params); });
}

void PassiveModule::Upgrade(std::span<const float> upgradeParams) {
    ResetHealth();
    value_ = UnitParam(upgradeParams, slot_);
}

}  // namespace dg
