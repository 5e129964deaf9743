/*
 * Spins the turret each step and, when the countdown ends, launches a salvo: GetPoints draws the
 * landing points, then each rocket is popped from the pool, given its flight and placed at a
 * random soldier's muzzle. From there the rocket flies by its own LateUpdate.
 */
#include "weapons/rocket_module.h"

#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/services/random.h"
#include "services/sound_service.h"
#include "weapons/bullet_pool_manager.h"
#include "weapons/rocket.h"

namespace dg {

void RocketModule::UpdateModule(float delta) {
    // Comes before the countdown so that the turret turns on every step, not just on firing ticks.
    TurretSpin::Apply(turretBody.get(), angle, rotateSpeed, delta);
    if (!CountDown(delta)) return;
    // Random picks below index into soldiers, so an empty list must stop here. The period has
    // already restarted.
    if (soldiers.empty() || count <= 0) return;

    const Vector3 p = transform().Position();
    // The turret's angle counts from +z, but GetPoints counts from +x toward +z, hence 90 - angle.
    // At angle 30 with angleRange 10, the points lie between 50 and 70 degrees.
    const std::vector<Vector3> points =
        GetPoints(count, p, 90.0f - angle - angleRange, 90.0f - angle + angleRange);
    BulletPoolManager* manager = scene().Service<BulletPoolManager>();
    BulletPool* pool = manager ? manager->GetPool(BulletPoolManager::ROCKET_POOL) : nullptr;
    SoundService::PlayAt(scene(), SoundClips::SHOT_ROCKET, p);
    Random& random = engine().random();
    for (int i = 0; i < count; ++i) {
        const int pick = random.Range(0, static_cast<int>(soldiers.size()));
        Soldier* soldier = soldiers[static_cast<size_t>(pick)].get();
        // A skipped launch is not retried, and its point goes unused.
        if (!soldier || !pool) continue;
        const Vector3 start = soldier->GetBulletPosition();
        BulletBehaviour* visual = pool->Pop();
        if (!visual) continue;
        auto* rocket = dynamic_cast<Rocket*>(visual);
        if (!rocket) {  // the rocket pool holds rockets only; anything else goes back unused
            pool->Push(visual);
            continue;
        }
        // Damage is fixed at launch; a later change of the multiplier does not reach rockets in
        // flight.
        rocket->Initialize(start, points[static_cast<size_t>(i)], speed, GunDamage(), pool);
        rocket->transform().SetLocalPosition(start);
        rocket->transform().SetLocalRotation(Quaternion::Identity());
    }
}

std::vector<Vector3> RocketModule::GetPoints(int count, Vector3 center, float startAngle,
                                             float endAngle) {
    std::vector<Vector3> points;
    // A negative count cast to size_t would ask for a huge reservation.
    points.reserve(static_cast<size_t>(count > 0 ? count : 0));
    Random& random = engine().random();
    for (int i = 0; i < count; ++i) {
        const float r = random.Range(0.8f * range, range);
        const float a = random.Range(startAngle, endAngle) * Mathf::DEG2_RAD;
        points.push_back(center + Vector3(r * Mathf::Cos(a), 0.0f, r * Mathf::Sin(a)));
    }
    return points;
}

void RocketModule::Upgrade(const UpgradeParams& p) {
    ResetHealth();
    range = Slot(p, UnitUpgradeType::RANGE);
    // Also restarts the countdown, so the next salvo comes a full new period after the upgrade.
    SetPeriod(Slot(p, UnitUpgradeType::TIMER));
    damage = Slot(p, UnitUpgradeType::DAMAGE);
    // Drops the fraction: 3.9 gives 3 rockets.
    count = Mathf::TruncToInt(Slot(p, UnitUpgradeType::COUNT));
    rotateSpeed = Slot(p, UnitUpgradeType::SPEED);
    ReadSoldiers();
}

}  // namespace dg
