#pragma once

#include <cstdint>

#include "platform/scene/component.h"

namespace dg {

// A cell next to a module where a new module may be placed. Inactive except while a
// placement is open; its collider is the tap target.
class UpgradeGridPoint : public Component {
    DG_COMPONENT(UpgradeGridPoint)
public:
    static constexpr float CHECK_RADIUS = 0.1f;

    // Hides the point when a module already occupies its cell.
    void Check(int32_t mask);
};

// The tap target inside a unit's level-up marker; the unit is found among its parents.
class UpgradeLevelUpPoint : public Component {
    DG_COMPONENT(UpgradeLevelUpPoint)
};

}  // namespace dg
