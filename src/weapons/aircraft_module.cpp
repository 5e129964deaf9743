/*
 * Runs a countdown while the module is updated and, when it ends, strikes the mobs overlapping the
 * damage box. Unit levels supply the damage and period used here, along with the range and speed
 * that other code reads through the accessors.
 */
#include "weapons/aircraft_module.h"

#include "enemies/mob_handler.h"
#include "enemies/mob_moving_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "ship/ship_identity.h"
#include "ship/unit_listener.h"
#include "ship/upgrade_unit.h"
#include "weapons/weapon_kinds.h"

namespace dg {

void AircraftModule::Awake() {
    Initialize();
    // The authored first delay also serves as the period until a unit level brings its own.
    rstTimer_ = timer;
    if (UpgradeUnit* unit = GetComponent<UpgradeUnit>()) {
        unit->OnUnitUpgrade.Add([this](const UpgradeParams& p) { Upgrade(p); });
    }
}

Aircraft* AircraftModule::GetAircraft() const {
    auto found = gameObject().GetComponentsInChildren<Aircraft>();
    return found.empty() ? nullptr : found.front();
}

void AircraftModule::Upgrade(const UpgradeParams& p) {
    ResetHealth();
    range_ = UnitParam(p, UnitUpgradeType::RANGE);
    // Setting both restarts the countdown: with 0.2 s left, a level with a period of 2 puts the
    // next strike 2 s away.
    timer = rstTimer_ = UnitParam(p, UnitUpgradeType::TIMER);
    damage_ = UnitParam(p, UnitUpgradeType::DAMAGE);
    rotateSpeed_ = UnitParam(p, UnitUpgradeType::SPEED);
}

void AircraftModule::UpdateModule(float delta) {
    timer -= delta;
    if (timer > 0.0f) return;
    if (const Transform* box = damageTrigger.get()) {
        const int32_t mask = identity ? identity->teamEnemyMask : 0;
        // The box ignores the marker's rotation; a local scale of 0.1 on an axis gives a half size
        // of 4.2.
        scene().physics().OverlapBoxHits(box->Position(), box->LocalScale() * BOX_SCALE,
                                         Quaternion::Identity(), mask, hits_);
        const float hurt = damage_ * Stats().damageMultiplier;
        for (const PhysicsHit& hit : hits_) {
            if (MobHandler* mob = MobMovingSystem::HandlerOf(hit))
                mob->DecreaseHealth(hurt, WeaponKind::AIRCRAFT);
        }
    }
    // Overshoot is dropped, so a long frame yields one strike: from -0.05 with a period of 1 the
    // timer returns to 1, not 0.95.
    timer = rstTimer_;
}

}  // namespace dg
