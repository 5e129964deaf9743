#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/trigger_rows.h"

#include "platform/scene/object.h"
#include "ship/base_module.h"
#include "ship/unit_upgrade_type.h"
#include "weapons/bullet_system.h"
#include "weapons/soldier.h"

namespace dg {

class Transform;

// What the five gun modules share: the firing countdown, the soldiers, the scene's bullet
// system, the target search buffer and the subscription to the sibling UpgradeUnit. Each kind
// uses the fields its own table names and ignores the rest.
//
// The main module calls UpdateModule every physics step while the module is connected and
// the game runs.
class GunModule : public BaseModule {
public:
    static constexpr int SEARCH_CAPACITY = 100;

    // Authored.
    float speed = 0.0f;  // bullet (or rocket) speed
    int bulletLayer = 0;
    float timer = 0.0f;  // seconds to the next firing tick

    // Upgradable (level 0 overwrites them when the scene starts).
    float range = 0.0f;
    float bulletRange = 0.0f;
    float damage = 0.0f;
    float knockback = 0.0f;

    std::vector<Ref<Soldier>> soldiers;

    // Subscribes to the sibling unit before it makes its first announcement.
    void Awake() override;
    // The handler of the unit's announcement: full health, then the kind's slots, then the
    // soldiers again (a level may show more of them).
    virtual void Upgrade(const UpgradeParams& upgradeParams) = 0;

    // The collider among the first `count` search results closest to the first soldier;
    // ties go to the earlier result. None for count <= 0.
    Transform* GetClosest(int count) const;
    // Enemy colliders within _range of the module, into the search buffer (at most 100).
    int SearchTargets();

protected:
    // Counts down; true (and the period restarted, overshoot dropped) when a tick is due.
    bool CountDown(float delta);
    void SetPeriod(float period) {
        timer = period;
        rstTimer_ = period;
    }
    void ReadSoldiers();
    // The slots the flame thrower, riflemen and tank share: RANGE, TIMER (the period), DAMAGE
    // and KNOCKBACK.
    void TakeAimSlots(const UpgradeParams& upgradeParams);
    // The scene's bullet system; looked for again while there is none.
    BulletSystem* Bullets();
    float GunDamage() { return damage * Stats().damageMultiplier; }
    // One bullet per soldier at the targets found: soldier 0 at the closest, soldier k at the
    // k-th result, the rest at the first result. The direction reaches the target's position
    // in 1 / _speed seconds.
    // False when nothing was in range.
    bool FireAtTargets(int pool, float range, const char* source);

    float rstTimer_ = 0.0f;
    Ref<BulletSystem> bulletSystem_;
    std::vector<PhysicsHit> hits_;  // targets: mobs are rows
};

// Keeps a turret's accumulated spin and turns its body by it.
struct TurretSpin {
    static void Apply(Transform* turretBody, float& angle, float rotateSpeed, float delta);
};

}  // namespace dg
