#include "weapons/bullet_handler.h"

#include "enemies/mob_handler.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "ship/base_module.h"
#include "weapons/bullet_pool.h"
#include "weapons/bullet_system.h"

namespace dg {

void BulletHandler::Initialize(Vector3 direction, float damage, float knockback, float range,
                               int layer) {
    Destroyed = false;
    if (BulletSystem* system = system_.get()) system->RecordTaken(record_);
    _direction = direction;
    _damage = damage;
    _knockback = knockback;
    _range = range;
    _timer = kLife;
    gameObject().SetLayer(layer);
    gameObject().SetActive(true);
}

void BulletHandler::SetBehaviour(BulletBehaviour* behaviour, BulletPool* pool) {
    _behaviour = behaviour;
    _bulletPool = pool;
}

void BulletHandler::SetRecord(BulletSystem* system, int index) {
    system_ = system;
    record_ = index;
}

void BulletHandler::ResetBullet() {
    Destroyed = true;
    if (BulletSystem* system = system_.get()) system->RecordFreed(record_);
    BulletBehaviour* visual = _behaviour.get();
    BulletPool* pool = _bulletPool.get();
    if (visual) {
        if (pool) visual->transform().SetParent(&pool->transform(), false);
        visual->gameObject().SetActive(false);
        if (pool) pool->Push(visual);
    }
    _behaviour.reset();
    _bulletPool.reset();
}

void BulletHandler::DestroyBullet() {
    gameObject().SetActive(false);
}

void BulletHandler::DecreaseTimer(float time) {
    _timer -= time;
    if (_timer <= 0.0f && !Destroyed) {
        ResetBullet();
        DestroyBullet();
    }
}

void BulletHandler::OnTriggerStay(Collider& other) {
    if (Destroyed) return;
    GameObject& hit = other.gameObject();
    if (BaseModule* module = hit.GetComponent<BaseModule>()) {
        module->DecreaseHealth(Mathf::TruncToInt(_damage));
    } else if (MobHandler* mob = hit.GetComponent<MobHandler>()) {
        mob->DecreaseHealth(_damage);
        _direction.y = 0.0f;
        mob->KnockBack(_direction * _knockback);
        if (BulletBehaviour* visual = _behaviour.get()) visual->TouchMob(_damage, _range, true);
    }
    ResetBullet();
    DestroyBullet();
}

}  // namespace dg
