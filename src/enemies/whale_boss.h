#pragma once

#include <vector>

#include "enemies/boss_behaviour.h"
#include "platform/scene/object.h"

namespace dg {

class Prefab;
class Transform;

// Drifts with the crowd and never walks by itself; every `shootTimer` seconds it either fires
// all its muzzles at once (a fan) or a volley from its middle muzzle, one shot per muzzle,
// 0.3 s apart. Its attacks are not tracked and may overlap.
class WhaleBoss : public BossBehaviour {
    DG_COMPONENT(WhaleBoss)
public:
    static constexpr float VOLLEY_GAP = 0.3f;

    // Authored: the muzzles around the body (at least two), the shot and its cadence.
    std::vector<Ref<Transform>> directions;
    const Prefab* bulletTemplate = nullptr;
    float shootTimer = 2.5f;
    int shootDamage = 10;

    void Start() override;
    void UpdateBehaviour(float delta) override;

    float Timer() const { return timer_; }

    Routine TripleShoot();
    Routine VolleyShoot();

private:
    // One shot from `muzzle`, outward (from the body through the muzzle).
    void ShootFrom(const Transform& muzzle);

    float timer_ = 0.0f;
};

}  // namespace dg
