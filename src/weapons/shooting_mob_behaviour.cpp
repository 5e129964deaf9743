/*
 * Runs a mob's shooting: a countdown leads to a sphere search, and the first hit gives Shoot its
 * direction.
 */
#include "weapons/shooting_mob_behaviour.h"

#include "enemies/mob_moving_system.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene.h"
#include "weapons/bullet_pool_manager.h"
#include "weapons/bullet_system.h"

namespace dg {

void ShootingMobBehaviour::Start() {
    bulletSystem_ = scene().FindObjectOfType<BulletSystem>();
}

void ShootingMobBehaviour::UpdateBehaviour(float delta) {
    timer_ -= delta;
    if (timer_ > 0.0f) return;
    const Vector3 p = transform().Position();
    std::vector<PhysicsHit> found;
    scene().physics().OverlapSphereHits(p, range, mask, found);
    // Only the first hit is tried; if it yields no transform, this tick fires nothing.
    Transform* first = found.empty() ? nullptr : MobMovingSystem::TransformOf(found[0]);
    if (first) Shoot((first->Position() - p).Normalized());
    // Restarts whether or not a shot was fired, so a mob without a target waits the full time
    // before it searches again.
    timer_ = timeToShoot;
}

bool ShootingMobBehaviour::Shoot(Vector3 direction) {
    // A body popped and driven in the same phase may not have started yet.
    if (!bulletSystem_) bulletSystem_ = scene().FindObjectOfType<BulletSystem>();
    BulletSystem* bullets = bulletSystem_.get();
    if (!bullets) return false;
    const Vector3 muzzle = bulletPlace ? bulletPlace->Position() : transform().Position();
    // The mob's damage is scaled here: a factor of 2 and a damage of 5 make a bullet of 10.
    return bullets->Fire({BulletPoolManager::MOB_BULLET_POOL, muzzle, direction, bulletSpeed,
                          bulletDamageFactor * damage_, 0.0f, 0.0f, bulletLayer});
}

}  // namespace dg
