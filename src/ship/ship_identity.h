#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "ship/combat_team.h"

namespace dg {

// The combat team of one module and the physics layer masks of its own team and of its
// enemies. The craft's identity system keeps it up to date as modules come and go.
class ShipIdentity : public Component {
    DG_COMPONENT(ShipIdentity)
public:
    CombatTeam team = CombatTeam::None;
    int32_t teamMask = 0;
    int32_t teamEnemyMask = 0;
};

}  // namespace dg
