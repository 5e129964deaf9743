#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "ship/combat_team.h"
#include "ship/side.h"

namespace dg {

class BaseModule;
class MainModule;

// Keeps the team of every module of one craft: stamps the craft's team, its layer and the
// enemy layer's mask onto a module when it joins the grid and clears them when it leaves.
class ShipIdentitySystem : public Component {
    DG_COMPONENT(ShipIdentitySystem)
public:
    // Authored.
    CombatTeam combatTeam = CombatTeam::None;
    int32_t teamNoneLayer = 0;
    int32_t teamALayer = 0;
    int32_t teamBLayer = 0;
    // Layers the craft's weapons search besides the enemy team's (the player's craft fights
    // the mobs as well as the opponents).
    int32_t extraEnemyMask = 0;

    CombatTeam Team() const { return combatTeam; }
    int32_t TeamNoneMask() const { return teamNoneMask_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    int32_t GetLayerByTeam(CombatTeam team) const;
    int32_t GetEnemyLayer(CombatTeam team) const;
    void IdentifyModule(BaseModule* module, Side side);
    void DisconnectModule(BaseModule* module);

private:
    int32_t teamNoneMask_ = 0;
    Ref<MainModule> main_;
    EventToken connectedToken_ = 0, disconnectedToken_ = 0;
};

}  // namespace dg
