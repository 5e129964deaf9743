/*
 * Applies a blast to the mobs around a point and puts finished projectiles away. TouchMob searches
 * a sphere on the layers in mask, pushes and damages the hits that belong to a mob, then asks
 * ShowExplosion for a single effect.
 */
#include "weapons/aoe_bullet.h"

#include "enemies/mob_handler.h"
#include "enemies/mob_moving_system.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "scenery/explosion_pool.h"
#include "weapons/bullet_pool.h"

namespace dg {

void AOEBullet::TouchMob(Vector3 at, float damage, float radius, bool knockback,
                         const char* source) {
    const Vector3 c = at;
    // A blast per hit: the list is lent by the mobs' movement system, so blasts allocate
    // nothing.
    MobMovingSystem* mobs = scene().Service<MobMovingSystem>();
    std::vector<PhysicsHit> hits = mobs ? mobs->BorrowHits() : std::vector<PhysicsHit>{};
    scene().physics().OverlapSphereHits(c, radius, mask, hits);
    for (const PhysicsHit& hit : hits) {
        MobHandler* mob = MobMovingSystem::HandlerOf(hit);
        if (!mob) continue;
        if (knockback) {
            // The direction is normalised before its height is dropped, so a height difference
            // weakens the push: a mob 3 to the side and 4 below is pushed by 0.6.
            const Vector3 u = (c - mob->transform().Position()).Normalized();
            mob->KnockBack({-u.x, 0.0f, -u.z});
        }
        mob->DecreaseHealth(damage, source);
    }
    // The list goes back only after the loop, which still reads it.
    if (mobs) mobs->ReturnHits(std::move(hits));
    ShowExplosion(c);
}

void AOEBullet::ShowExplosion(Vector3 point) {
    ExplosionPool* pool = scene().Service<ExplosionPool>();
    if (!pool) return;
    if (ExplosionParticle* effect = pool->Pop()) {
        effect->SetPool(pool);
        effect->transform().SetPosition(point);
    }
}

void AOEBullet::ReturnTo(BulletPool* pool) {
    if (pool) {
        pool->Push(this);
    } else {
        gameObject().SetActive(false);
    }
}

}  // namespace dg
