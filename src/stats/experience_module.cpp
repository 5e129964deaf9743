/*
 * Hooks the module to its upgrade unit on waking; a level refills its health and takes the
 * experience factor from the MULTIPLIER entry.
 */
#include "stats/experience_module.h"

#include "ship/unit_listener.h"

namespace dg {

void ExperienceModule::Awake() {
    Initialize();
    ListenToUnit(gameObject(), *this,
                 [](auto& self, std::span<const float> params) { self.Upgrade(params); });
}

void ExperienceModule::Upgrade(std::span<const float> upgradeParams) {
    ResetHealth();
    experienceMultiplier = UnitParam(upgradeParams, UnitUpgradeType::MULTIPLIER);
}

}  // namespace dg
