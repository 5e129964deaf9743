/*
 * On each firing period, pairs soldiers with the targets found, lights their flames and hurts mobs
 * through a box query instead of bullets. Upgrade reads the soldiers and lines up one collider
 * slot for each, which UpdateModule then looks up by the same index.
 */
#include "weapons/flame_thrower_module.h"

#include "weapons/weapon_kinds.h"

#include "enemies/mob_handler.h"
#include "enemies/mob_moving_system.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "services/sound_service.h"
#include "ship/ship_identity.h"

namespace dg {

void FlameThrowerModule::UpdateModule(float delta) {
    if (!CountDown(delta)) return;
    const int n = SearchTargets();
    // Flames go out before the target check, so a period without targets leaves the soldiers dark,
    // and the loop below relights just those that get one.
    for (const Ref<Soldier>& soldier : soldiers) {
        if (soldier) soldier->SetActiveFX(false);
    }
    if (n == 0) return;
    SoundService::PlayAt(scene(), SoundClips::SHOT_FLAME, transform().Position(), 0.6f);
    const int32_t mask = identity ? identity->teamEnemyMask : 0;
    for (size_t k = 0; k < soldiers.size(); ++k) {
        Soldier* soldier = soldiers[k].get();
        if (!soldier) continue;
        // Soldiers beyond the number of targets share the first: with n = 2 and four soldiers,
        // they take hits 0, 1, 0, 0. The return on n == 0 keeps hits_[0] meaningful.
        Transform* target =
            MobMovingSystem::TransformOf(static_cast<int>(k) < n ? hits_[k] : hits_[0]);
        if (!target) continue;
        soldier->SetActiveFX(true);
        soldier->SetTarget(target);
        BoxCollider* box = k < soldiersColliders.size() ? soldiersColliders[k].get() : nullptr;
        if (!box) continue;
        const Transform& b = box->transform();
        // Not normalized, so the push grows with distance: a target 3 away along x with knockback
        // 2 gives (6, 0, 0). Each mob in the box gets this same vector.
        Vector3 push = (target->Position() - soldier->transform().Position()) * knockback;
        push.y = 0.0f;
        scene().physics().OverlapBoxHits(b.Position(), b.LocalScale() * 0.5f, b.Rotation(), mask,
                                         burnt_);
        for (const PhysicsHit& hit : burnt_) {
            MobHandler* mob = MobMovingSystem::HandlerOf(hit);
            if (!mob) continue;
            mob->KnockBack(push);
            mob->DecreaseHealth(GunDamage(), WeaponKind::FLAME_THROWER);
        }
    }
}

void FlameThrowerModule::Upgrade(const UpgradeParams& p) {
    ResetHealth();
    TakeAimSlots(p);
    ReadSoldiers();
    soldiersColliders.clear();
    for (const Ref<Soldier>& soldier : soldiers) {
        BoxCollider* found = nullptr;
        if (soldier) {
            for (BoxCollider* box : soldier->gameObject().GetComponentsInChildren<BoxCollider>()) {
                if (box->Enabled()) {
                    found = box;
                    break;
                }
            }
        }
        // Pushed even when null, so that slot k keeps belonging to soldier k.
        soldiersColliders.emplace_back(found);
    }
}

}  // namespace dg
