/*
 * Runs one reusable bullet from firing to its end. Initialize loads the shot's numbers and wakes
 * the object, and SetBehaviour attaches the visual. An overlap or a spent timer then calls
 * ResetBullet, which gives the visual back, and DestroyBullet, which only hides the object so that
 * it can be fired again.
 */
#include "weapons/bullet_handler.h"

#include "enemies/mob_handler.h"
#include "enemies/mob_moving_system.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "ship/base_module.h"
#include "weapons/bullet_pool.h"
#include "weapons/bullet_system.h"

namespace dg {

void BulletHandler::Initialize(Vector3 direction, float damage, float knockback, float range,
                               int layer) {
    idle = false;
    if (BulletSystem* system = system_.get()) system->RecordTaken(record_);
    direction_ = direction;
    damage_ = damage;
    knockback_ = knockback;
    range_ = range;
    timer_ = LIFE;
    gameObject().SetLayer(layer);
    gameObject().SetActive(true);
}

void BulletHandler::SetBehaviour(BulletBehaviour* behaviour, BulletPool* pool) {
    behaviour_ = behaviour;
    bulletPool_ = pool;
}

void BulletHandler::SetRecord(BulletSystem* system, int index) {
    system_ = system;
    record_ = index;
}

void BulletHandler::ResetBullet() {
    idle = true;
    if (BulletSystem* system = system_.get()) system->RecordFreed(record_);
    BulletBehaviour* visual = behaviour_.get();
    BulletPool* pool = bulletPool_.get();
    if (visual) {
        if (pool) visual->transform().SetParent(&pool->transform(), false);
        visual->gameObject().SetActive(false);
        if (pool) pool->Push(visual);
    }
    // The pool may hand this visual to another shot, so the record must not keep hold of it.
    behaviour_.reset();
    bulletPool_.reset();
}

void BulletHandler::DestroyBullet() {
    gameObject().SetActive(false);
}

void BulletHandler::DecreaseTimer(float time) {
    timer_ -= time;
    // With steps of 0.15 a life of 2.0 ends on the 14th pass, at -0.1. The idle test keeps a
    // record that has already ended from being reset again.
    if (timer_ <= 0.0f && !idle) {
        ResetBullet();
        DestroyBullet();
    }
}

void BulletHandler::OnTriggerStay(Collider& other) {
    // One bullet can overlap several things; after the first has ended it, the others are ignored.
    if (idle) return;
    GameObject& hit = other.gameObject();
    if (BaseModule* module = hit.GetComponent<BaseModule>()) {
        // Modules lose whole points, so 7.9 damage takes 7; mobs get the fraction too.
        module->DecreaseHealth(Mathf::TruncToInt(damage_));
    }
    ResetBullet();
    DestroyBullet();
}

void BulletHandler::OnRowTriggerStay(TriggerRows& rows, uint32_t row) {
    if (idle) return;
    if (MobHandler* mob = MobMovingSystem::HandlerOf({nullptr, &rows, row})) {
        mob->DecreaseHealth(damage_, source_);
        // Flattened without normalising again, so a steep shot pushes less.
        direction_.y = 0.0f;
        mob->KnockBack(direction_ * knockback_);
        if (BulletBehaviour* visual = behaviour_.get())
            visual->TouchMob(damage_, range_, true, source_);
    }
    ResetBullet();
    DestroyBullet();
}

}  // namespace dg
