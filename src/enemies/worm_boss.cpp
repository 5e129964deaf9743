#include "enemies/worm_boss.h"

#include "enemies/dash_object.h"
#include "platform/scene/game_object.h"

namespace dg {

void WormBoss::Awake() {
    timer_ = dashTimer;
    if (!playerTransform) playerTransform = FindPlayer();
}

void WormBoss::OnDisable() {
    // The series dies with the deactivation; a handle left set would keep the next life of
    // this body from ever walking or dashing again.
    dashing_ = {};
    if (DashObject* marker = dashObject.get()) marker->gameObject().SetActive(false);
}

void WormBoss::UpdateBehaviour(float delta) {
    if (dashing_) return;
    if (!playerTransform) playerTransform = FindPlayer();
    if (Transform* player = playerTransform.get()) WalkToward(*player, speed * delta);
    timer_ -= delta;
    if (timer_ > 0.0f) return;
    dashing_ = StartRoutine(TripleDash());
    timer_ = dashTimer;
}

Routine WormBoss::TripleDash() {
    for (int left = DASHES; left > 0; --left) {
        // Each dash aims at where the craft is when it is announced.
        const Vector3 d = playerTransform ? DirectionTo(*playerTransform) : Vector3::Zero();
        if (DashObject* marker = dashObject.get()) {
            marker->gameObject().SetActive(true);
            marker->SetDirection(d);
        }
        co_await Wait(MARK_TIME);
        if (DashObject* marker = dashObject.get()) marker->gameObject().SetActive(false);
        SetTrigger(ATTACK);
        float remaining = DASH_TIME;
        while (remaining > 0.0f) {
            const float dt = time().deltaTime;
            MoveHandler(d * (speed * DASH_FACTOR * dt));
            remaining -= dt;
            co_await NextFrame();
        }
    }
    dashing_ = {};
}

}  // namespace dg
