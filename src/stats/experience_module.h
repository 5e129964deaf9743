#pragma once

#include <span>

#include "ship/base_module.h"

namespace dg {

// A passive module. Scales every experience gain of the craft while connected.
// Its number comes from its upgrade unit: the level-0 announcement overwrites the default.
class ExperienceModule : public BaseModule {
    DG_COMPONENT(ExperienceModule)
public:
    float experienceMultiplier = 1.0f;

    float ExperienceMultiplier() const { return experienceMultiplier; }

    void Awake() override;
    // Every level of the unit: full health again and the new MULTIPLIER parameter.
    void Upgrade(std::span<const float> upgradeParams);
};

}  // namespace dg
