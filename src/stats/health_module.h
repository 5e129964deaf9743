#pragma once

#include <span>

#include "ship/base_module.h"

namespace dg {

// A passive module. Raises the stock health of every module of the craft by its factor while
// connected. Its number comes from its upgrade unit: the level-0 announcement overwrites the
// default.
class HealthModule : public BaseModule {
    DG_COMPONENT(HealthModule)
public:
    float healthMultiplier = 1.0f;

    float HealthMultiplier() const { return healthMultiplier; }

    void Awake() override;
    // Every level of the unit: full health again and the new MULTIPLIER parameter.
    void Upgrade(std::span<const float> upgradeParams);
};

}  // namespace dg
