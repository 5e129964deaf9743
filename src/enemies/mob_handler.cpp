#include "enemies/mob_handler.h"

#include <string>

#include "enemies/mob_pool.h"
#include "platform/math/mathf.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/game_object.h"
#include "scenery/deaths_pool.h"
#include "services/game_config.h"
#include "ship/base_module.h"
#include "stage/text_pool.h"

namespace dg {

void MobHandler::LateUpdate() {
    if (!updatesBehaviour_ || GameConfig::Pause()) return;
    if (MobBehaviour* body = _behaviour.get()) body->UpdateBehaviour(time().deltaTime);
}

void MobHandler::OnTriggerStay(Collider& other) {
    if (GameConfig::Pause()) return;
    _cooldown -= time().fixedDeltaTime;
    // The cooldown first: it stops most calls, and the body is a trip to memory.
    if (_cooldown > 0.0f || Destroyed) return;
    MobBehaviour* body = _behaviour.get();
    if (!body) return;
    _cooldown = kContactCooldown;
    // A contact that is not a module spends the cooldown without damage.
    if (BaseModule* module = other.gameObject().GetComponent<BaseModule>()) {
        module->DecreaseHealth(Mathf::TruncToInt(body->Damage()));
    }
}

void MobHandler::DecreaseHealth(float amount) {
    if (Destroyed) return;
    _health -= amount;
    TextPool::ShowPopup(std::to_string(Mathf::TruncToInt(amount)), transform().Position());
    OnDamageCollected.Invoke(amount, _health);
    MobBehaviour* body = _behaviour.get();
    if (body) body->Blink();
    if (_health > 0.0f) return;

    gameObject().SetActive(false);
    Destroyed = true;
    if (DeathsPool* deaths = DeathsPool::instance.get()) {
        if (ExplosionParticle* effect = deaths->Pop()) {
            effect->SetPool(deaths);
            effect->transform().SetPosition(transform().Position());
        }
    }
    if (body) body->Die();
    ReturnBody();
    OnDestroyed.Invoke();
}

void MobHandler::KnockBack(Vector3 direction) {
    transform().SetPosition(transform().Position() + direction);
}

void MobHandler::BordersExit() {
    if (MobBehaviour* body = _behaviour.get()) body->OnBordersExit();
}

void MobHandler::SilentDestroy() {
    if (Destroyed) return;  // a second removal must not pool the body twice
    gameObject().SetActive(false);
    Destroyed = true;
    ReturnBody();
    OnDestroyed.Invoke();
}

void MobHandler::ReturnBody() {
    MobBehaviour* body = _behaviour.get();
    MobPool* pool = _pool.get();
    if (!body) return;
    // Deactivated before the move so that re-parenting under the (active) pool does not
    // briefly enable the body again.
    body->gameObject().SetActive(false);
    if (!pool) return;
    body->transform().SetParent(&pool->transform(), true);
    pool->Push(body);
}

void MobHandler::SetBehaviour(MobBehaviour* behaviour) {
    _behaviour = behaviour;
    updatesBehaviour_ = behaviour && behaviour->UpdatesEachFrame();
    if (behaviour) _health = behaviour->Health();
}

void MobHandler::SetPool(MobPool* pool) {
    _pool = pool;
}

void MobHandler::UpdateCollider(float radius) {
    if (!_collider) _collider = GetComponent<SphereCollider>();
    if (SphereCollider* collider = _collider.get()) collider->radius = radius;
}

}  // namespace dg
