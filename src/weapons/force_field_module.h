#pragma once

#include "ship/base_module.h"
#include "ship/unit_upgrade_type.h"

namespace dg {

// Holds the force field's numbers; ForceFieldSystem makes every edge module of the craft an
// emitter and deals the damage. Damage() carries the craft's damage multiplier at each read.
class ForceFieldModule : public BaseModule {
    DG_COMPONENT(ForceFieldModule)
public:
    void Awake() override;
    void Upgrade(const UpgradeParams& upgradeParams);

    float Range() const { return range_; }
    float Timer() const { return timer_; }
    float Knockback() const { return knockback_; }
    float Damage() { return damage_ * Stats().damageMultiplier; }

private:
    float range_ = 0.0f;
    float timer_ = 0.0f;
    float knockback_ = 0.0f;
    float damage_ = 0.0f;
};

}  // namespace dg
