/*
 * Counts down between shots, then aims at the first collider found within range and hands the
 * bullet to the shared bullet system.
 */
#include "enemies/shooting_mob_behaviour.h"

#include "platform/physics/physics_world.h"
#include "platform/scene/scene.h"
#include "weapons/bullet_pool_manager.h"
#include "weapons/bullet_system.h"

namespace dg {

void ShootingMobBehaviour::Start() {
    _bulletSystem = scene().FindObjectOfType<BulletSystem>();
}

void ShootingMobBehaviour::UpdateBehaviour(float delta) {
    _timer -= delta;
    if (_timer > 0.0f) return;
    const Vector3 p = transform().Position();
    const std::vector<Collider*> found = scene().physics().OverlapSphere(p, _range, _mask);
    if (!found.empty()) Shoot((found[0]->transform().Position() - p).Normalized());
    // Reset even when the search found nothing, so the next look around comes a full interval
    // later and not on the next frame.
    _timer = _timeToShoot;
}

bool ShootingMobBehaviour::Shoot(Vector3 direction) {
    // A body popped and driven in the same phase may not have started yet.
    if (!_bulletSystem) _bulletSystem = scene().FindObjectOfType<BulletSystem>();
    BulletSystem* bullets = _bulletSystem.get();
    // False here means nothing was fired; UpdateBehaviour ignores the result and waits out the
    // interval either way.
    if (!bullets) return false;
    const Vector3 muzzle = _bulletPlace ? _bulletPlace->Position() : transform().Position();
    return bullets->Fire({BulletPoolManager::MOB_BULLET_POOL, muzzle, direction, _bulletSpeed,
                          kBulletDamageFactor * _damage, 0.0f, 0.0f, _bulletLayer});
}

}  // namespace dg
