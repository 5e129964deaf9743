#pragma once

#include "enemies/mob_behaviour.h"

namespace dg {

class Prefab;

// A tougher mob that leaves a chest instead of an orb.
class MiniBossBehaviour : public MobBehaviour {
    DG_COMPONENT(MiniBossBehaviour)
public:
    const Prefab* chestTemplate = nullptr;

    void Die() override;
};

}  // namespace dg
