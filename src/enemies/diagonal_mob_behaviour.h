#pragma once

#include "enemies/mob_behaviour.h"

namespace dg {

// A mob that keeps its spawn direction and vanishes (no orb) when it leaves the active box,
// instead of being brought back.
class DiagonalMobBehaviour : public MobBehaviour {
    DG_COMPONENT(DiagonalMobBehaviour)
public:
    void OnBordersExit() override;
};

}  // namespace dg
