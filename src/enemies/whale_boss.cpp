/*
 * Counts down to the next attack and starts one of two routines at random; both create their
 * bullets through ShootFrom. The countdown restarts at once, without waiting for the routine to
 * end.
 */
#include "enemies/whale_boss.h"

#include "enemies/boss_bullet.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/random.h"

namespace dg {

namespace {
constexpr float SHOT_SPEED = 15.0f;
constexpr float SHOT_LIFE = 4.0f;
}  // namespace

void WhaleBoss::Start() {
    timer_ = shootTimer;
}

void WhaleBoss::UpdateBehaviour(float delta) {
    timer_ -= delta;
    if (timer_ > 0.0f) return;
    const int r = engine().random().Range(0, 100);
    StartRoutine(r >= 50 ? VolleyShoot() : TripleShoot());
    timer_ = shootTimer;
}

void WhaleBoss::ShootFrom(const Transform& muzzle) {
    if (!bulletTemplate) return;
    Vector3 d = muzzle.Position() - transform().Position();
    // Flattened before normalizing, so a raised muzzle still gives a level shot of full length.
    d.y = 0.0f;
    GameObject& shot = scene().Instantiate(*bulletTemplate, muzzle.Position());
    if (BossBullet* bullet = shot.GetComponent<BossBullet>())
        bullet->Initialize(d.Normalized(), shootDamage, SHOT_SPEED, SHOT_LIFE);
}

Routine WhaleBoss::TripleShoot() {
    for (const Ref<Transform>& muzzle : directions) {
        if (const Transform* m = muzzle.get()) ShootFrom(*m);
    }
    // A co_await is what makes this function a coroutine, which its Routine result relies on.
    co_await NextFrame();
}

Routine WhaleBoss::VolleyShoot() {
    const size_t shots = directions.size();
    for (size_t i = 0; i < shots; ++i) {
        // Waiting only between shots, five muzzles give five shots over about 1.2 s.
        if (i > 0) co_await Wait(VOLLEY_GAP);
        // Looked up at every shot: the muzzle turns with the body between two shots.
        if (directions.size() < 2) break;
        if (const Transform* m = directions[1].get()) ShootFrom(*m);
    }
}

}  // namespace dg
