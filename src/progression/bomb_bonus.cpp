#include "progression/bomb_bonus.h"

#include "weapons/weapon_kinds.h"

#include "enemies/boss_behaviour.h"
#include "enemies/mob_handler.h"
#include "enemies/mob_moving_system.h"
#include "interface/global_ui.h"
#include "interface/text_pool.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene.h"

namespace dg {

void BombBonus::Execute(MainModule& /*mainModule*/) {
    const Vector3 at = transform().Position();
    std::vector<PhysicsHit> hits;
    scene().physics().OverlapSphereHits(at, radius, mask, hits);
    for (const PhysicsHit& hit : hits) {
        MobHandler* mob = MobMovingSystem::HandlerOf(hit);
        // Bosses shrug the bomb off: a fight is won by the guns, not by a lucky pick-up.
        if (!mob || dynamic_cast<BossBehaviour*>(mob->Behaviour())) continue;
        mob->DecreaseHealth(damage, WeaponKind::BOMB);
    }
    if (GlobalUI* ui = scene().Service<GlobalUI>()) ui->Flash();
    TextPool::ShowPopup(scene(), MESSAGE, at);
}

void BombBonus::Collect() {
    scene().Destroy(&gameObject());
}

}  // namespace dg
