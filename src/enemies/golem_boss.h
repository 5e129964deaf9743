#pragma once

#include <vector>

#include "enemies/boss_behaviour.h"
#include "platform/scene/object.h"

namespace dg {

class DashObject;
class Prefab;
class Transform;

// Walks toward the craft; every `moveTimer` seconds of walking it either fires a ring of
// `bulletCount` shots or, after its marker has shown the way for a moment, charges at the
// craft for a second.
class GolemBoss : public BossBehaviour {
    DG_COMPONENT(GolemBoss)
public:
    static constexpr const char* SHOOT = "Shoot";
    static constexpr const char* DASH = "Dash";
    static constexpr float SHOOT_DELAY = 0.5f;  // the wind-up before the ring
    static constexpr float MARK_TIME = 0.3f;    // the marker shows this long before a dash
    static constexpr float DASH_TIME = 1.0f;
    static constexpr float DASH_FACTOR = 3.5f;  // dashes run at this many times the walk

    // Authored.
    int bulletCount = 8;
    int shootDamage = 10;
    float speed = 2.0f;
    float moveTimer = 3.0f;
    const Prefab* bulletTemplate = nullptr;
    Ref<DashObject> dashObject;
    Ref<Transform> playerTransform;

    void Awake() override;
    void OnDisable() override;
    void UpdateBehaviour(float delta) override;

    // The ring's directions: the first along +x, each next 360 / count degrees further.
    static std::vector<Vector3> RingDirections(int count);

    float Timer() const { return timer_; }
    bool Attacking() const { return static_cast<bool>(action_); }

private:
    Routine Shoot();
    Routine Dash();

    float timer_ = 0.0f;
    RoutineHandle action_;
};

}  // namespace dg
