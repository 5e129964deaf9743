#pragma once

#include "enemies/boss_behaviour.h"
#include "platform/scene/object.h"

namespace dg {

class DashObject;
class Transform;

// Walks toward the craft; every `dashTimer` seconds of walking it charges three times, each
// charge re-aimed at the craft and announced by its marker for a moment.
class WormBoss : public BossBehaviour {
    DG_COMPONENT(WormBoss)
public:
    static constexpr const char* ATTACK = "Attack";
    static constexpr int DASHES = 3;
    static constexpr float MARK_TIME = 0.3f;
    static constexpr float DASH_TIME = 1.0f;
    static constexpr float DASH_FACTOR = 3.5f;

    // Authored.
    float speed = 2.0f;
    float dashTimer = 4.0f;
    Ref<DashObject> dashObject;
    Ref<Transform> playerTransform;

    void Awake() override;
    void OnDisable() override;
    void UpdateBehaviour(float delta) override;

    float Timer() const { return timer_; }
    bool Dashing() const { return static_cast<bool>(dashing_); }

private:
    Routine TripleDash();

    float timer_ = 0.0f;
    RoutineHandle dashing_;
};

}  // namespace dg
