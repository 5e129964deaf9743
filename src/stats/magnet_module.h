#pragma once

#include <span>

#include "ship/base_module.h"

namespace dg {

// A passive module. Widens the craft's collection sweep to its range while connected.
// Its number comes from its upgrade unit: the level-0 announcement overwrites the default.
class MagnetModule : public BaseModule {
    DG_COMPONENT(MagnetModule)
public:
    float range = 1.75f;

    float Range() const { return range; }

    void Awake() override;
    // Every level of the unit: full health again and the new RANGE parameter.
    void Upgrade(std::span<const float> upgradeParams);
};

}  // namespace dg
