/*
 * Alternates walking with attacks. UpdateBehaviour walks and counts down until the timer runs out,
 * then starts Shoot or Dash and keeps its handle in action_. While that handle is set, walking and
 * the countdown stand still, so each routine must clear it as its last step.
 */
#include "enemies/golem_boss.h"

#include "enemies/boss_bullet.h"
#include "enemies/dash_object.h"
#include "platform/math/mathf.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/random.h"

namespace dg {

namespace {
constexpr float SHOT_SPEED = 15.0f;
constexpr float SHOT_LIFE = 4.0f;
}  // namespace

void GolemBoss::Awake() {
    timer_ = moveTimer;
    if (!playerTransform) playerTransform = FindPlayer();
}

void GolemBoss::OnDisable() {
    // Deactivation (death, the pool) ends the running attack without letting it finish, so
    // its handle would stay set and the next life of this body would never walk or attack.
    action_ = {};
    // A dash cut off during its marking pause would otherwise leave the marker active.
    if (DashObject* marker = dashObject.get()) marker->gameObject().SetActive(false);
}

void GolemBoss::UpdateBehaviour(float delta) {
    if (action_) return;
    if (!playerTransform) playerTransform = FindPlayer();
    if (Transform* player = playerTransform.get()) WalkToward(*player, speed * delta);
    timer_ -= delta;
    if (timer_ > 0.0f) return;
    // The upper bound is exclusive, so 0 to 50 shoots and 51 to 99 dashes.
    const int r = engine().random().Range(0, 100);
    action_ = StartRoutine(r >= 51 ? Dash() : Shoot());
    timer_ = moveTimer;
}

std::vector<Vector3> GolemBoss::RingDirections(int count) {
    std::vector<Vector3> directions;
    if (count <= 0) return directions;
    const float step = 360.0f / static_cast<float>(count) * Mathf::DEG2_RAD;
    float angle = 0.0f;
    for (int i = 0; i < count; ++i) {
        directions.push_back({Mathf::Cos(angle), 0.0f, Mathf::Sin(angle)});
        angle += step;
    }
    return directions;
}

Routine GolemBoss::Shoot() {
    SetTrigger(SHOOT);
    co_await Wait(SHOOT_DELAY);
    if (bulletTemplate) {
        // Read after the wind-up, so the ring starts from where the boss stands when it fires.
        const Vector3 at = transform().Position();
        for (const Vector3& d : RingDirections(bulletCount)) {
            GameObject& shot = scene().Instantiate(*bulletTemplate, at);
            if (BossBullet* bullet = shot.GetComponent<BossBullet>())
                bullet->Initialize(d, shootDamage, SHOT_SPEED, SHOT_LIFE);
        }
    }
    action_ = {};
}

Routine GolemBoss::Dash() {
    float remaining = DASH_TIME;
    // Fixed before the marking pause, so the charge keeps to the marked line even if the craft
    // moves away. Without a player it is zero and the dash passes without movement.
    const Vector3 d = playerTransform ? DirectionTo(*playerTransform) : Vector3::Zero();
    if (DashObject* marker = dashObject.get()) {
        marker->gameObject().SetActive(true);
        marker->SetDirection(d);
    }
    co_await Wait(MARK_TIME);
    if (DashObject* marker = dashObject.get()) marker->gameObject().SetActive(false);
    SetTrigger(DASH);
    while (remaining > 0.0f) {
        const float dt = time().deltaTime;
        // With the default speed the factor is 2 * 3.5 = 7, scaled by the frame time.
        MoveHandler(d * (speed * DASH_FACTOR * dt));
        remaining -= dt;
        co_await NextFrame();
    }
    action_ = {};
}

}  // namespace dg
