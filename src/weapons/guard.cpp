/*
 * Turns the guard toward its target every frame and answers contacts by kind: colliders come
 * through OnTriggerEnter, rows of shots or mobs through OnRowTriggerEnter. A pause silences both
 * contact paths but not the turning.
 */
#include "weapons/guard.h"

#include "enemies/boss_bullet.h"
#include "enemies/mob_handler.h"
#include "enemies/mob_moving_system.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "services/game_config.h"
#include "weapons/bullet_system.h"
#include "weapons/weapon_kinds.h"

namespace dg {

void FaceTarget(Transform& own, const Transform* target) {
    if (!target) return;
    Vector3 d = target->Position() - own.Position();
    d.y = 0.0f;
    // With the height dropped, a target straight above or below leaves a zero vector, which gives
    // no direction to look along. The limit is squared: 1e-10 means 1e-5 units.
    if (d.SqrMagnitude() <= 1e-10f) return;
    own.SetRotation(Quaternion::LookRotation(d));
}

void Guard::Update() {
    FaceTarget(transform(), target_.get());
}

void Guard::OnTriggerEnter(Collider& other) {
    if (GameConfig::Pause(engine())) return;
    GameObject& hit = other.gameObject();
    if (hit.GetComponent<BossBullet>()) {
        scene().Destroy(&hit);
    }
}

// A row is a shot or a mob. A shot already retired by its own hit in this step is left alone
// (RetireRow refuses it).
void Guard::OnRowTriggerEnter(TriggerRows& rows, uint32_t row) {
    if (GameConfig::Pause(engine())) return;
    if (BulletSystem* shots = BulletSystem::Owner(rows)) {
        shots->RetireRow(rows, row);
    } else if (MobHandler* mob = MobMovingSystem::HandlerOf({nullptr, &rows, row})) {
        mob->DecreaseHealth(damage_, WeaponKind::GUARD);
        // Points from the mob to the guard, so a positive knock-back draws it in. Height is
        // dropped after normalizing, which weakens the pull across a height gap: an offset of (3,
        // 4, 0) becomes (0.6, 0, 0).
        Vector3 u = (transform().Position() - mob->transform().Position()).Normalized();
        u.y = 0.0f;
        mob->KnockBack(u * knockback_);
    }
}

}  // namespace dg
