/*
 * Launches a shot with one impulse, counts its life down and spends it on the first module it
 * enters. Initialize has to run before the first Update: timer_ starts at 0, so a shot without it
 * would be destroyed at once.
 */
#include "enemies/boss_bullet.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "services/game_config.h"
#include "ship/base_module.h"

namespace dg {

void BossBullet::Initialize(Vector3 direction, int32_t damage, float speed, float timer) {
    damage_ = damage;
    timer_ = timer;
    body_ = GetComponent<Rigidbody>();
    // The direction is used as given, so its length scales the impulse.
    if (Rigidbody* body = body_.get()) body->AddForce(direction * speed, ForceMode::Impulse);
}

void BossBullet::Update() {
    if (Rigidbody* body = body_.get()) body->isKinematic = GameConfig::Pause(engine());
    timer_ -= time().deltaTime;
    if (timer_ <= 0.0f) scene().Destroy(&gameObject());
}

void BossBullet::OnTriggerEnter(Collider& other) {
    if (spent_) return;  // one module per shot, even if two are entered in one step
    BaseModule* module = other.gameObject().GetComponent<BaseModule>();
    if (!module) return;
    spent_ = true;
    module->DecreaseHealth(damage_);
    scene().Destroy(&gameObject());
}

}  // namespace dg
