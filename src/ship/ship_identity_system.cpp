/*
 * Stamps the craft's team onto modules as they join the grid and resets them to the neutral team
 * as they leave. Awake subscribes to the main module's events, while Start sets up the craft's own
 * identity and the neutral mask that DisconnectModule hands out. The layer lookups translate a
 * team into the authored layer numbers.
 */
#include "ship/ship_identity_system.h"

#include "platform/physics/physics_settings.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "ship/main_module.h"
#include "ship/ship_identity.h"

namespace dg {

void ShipIdentitySystem::Awake() {
    // Listening from creation on, so the modules the main module adopts at its own start are
    // identified too.
    main_ = GetComponent<MainModule>();
    if (MainModule* main = main_.get()) {
        connectedToken_ =
            main->OnModuleConnected.Add([this](BaseModule* m, Side s) { IdentifyModule(m, s); });
        disconnectedToken_ =
            main->OnModuleDisconnected.Add([this](BaseModule* m) { DisconnectModule(m); });
    }
}

void ShipIdentitySystem::OnDestroy() {
    if (MainModule* main = main_.get()) {
        main->OnModuleConnected.Remove(connectedToken_);
        main->OnModuleDisconnected.Remove(disconnectedToken_);
    }
}

void ShipIdentitySystem::Start() {
    const PhysicsSettings& layers = engine().physicsSettings();
    // Until this has run the neutral mask is 0, and a module that disconnects earlier would get
    // that 0.
    teamNoneMask_ = LayerMask::GetMask(layers, {layers.LayerName(teamNoneLayer)});
    ShipIdentity* identity = GetComponent<ShipIdentity>();
    if (!identity) identity = &gameObject().AddComponent<ShipIdentity>();
    identity->team = combatTeam;
    gameObject().SetLayer(GetLayerByTeam(combatTeam));
    if (MainModule* main = main_.get()) main->identity = identity;
}

int32_t ShipIdentitySystem::GetLayerByTeam(CombatTeam team) const {
    switch (team) {
        case CombatTeam::TeamB:
            return teamBLayer;
        case CombatTeam::None:
            return teamNoneLayer;
        // TeamA, and any value not listed above, ends up here.
        default:
            return teamALayer;
    }
}

int32_t ShipIdentitySystem::GetEnemyLayer(CombatTeam team) const {
    // A craft of team None gets TeamA's layer as its enemy, just as TeamB does.
    return team == CombatTeam::TeamA ? teamBLayer : teamALayer;
}

void ShipIdentitySystem::IdentifyModule(BaseModule* module, Side) {
    if (!module) return;
    const int32_t own = GetLayerByTeam(combatTeam);
    const int32_t enemy = GetEnemyLayer(combatTeam);
    // A module without an identity still changes layer below. The team is read at the moment of
    // joining, so changing `combatTeam` later does not update modules already attached.
    if (ShipIdentity* identity = module->identity.get()) {
        identity->teamEnemyMask = LayerMask::MaskOf(enemy) | extraEnemyMask;
        identity->teamMask = LayerMask::MaskOf(own);
        identity->team = combatTeam;
    }
    module->gameObject().SetLayer(own);
}

void ShipIdentitySystem::DisconnectModule(BaseModule* module) {
    if (!module) return;
    if (ShipIdentity* identity = module->identity.get()) {
        identity->team = CombatTeam::None;
        identity->teamMask = teamNoneMask_;
        // Both masks become the neutral one, so nothing of the former craft's team or extra
        // enemies stays on the module.
        identity->teamEnemyMask = teamNoneMask_;
    }
    module->gameObject().SetLayer(teamNoneLayer);
}

}  // namespace dg
