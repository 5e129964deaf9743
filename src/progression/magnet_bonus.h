#pragma once

#include "progression/i_bonus.h"
#include "progression/world_object.h"

namespace dg {

// Pulls every orb lying in the scene to the core; their experience counts on arrival (those
// orbs are not announced as collected).
class MagnetBonus : public WorldObject, public IBonus {
    DG_COMPONENT(MagnetBonus)
public:
    static constexpr const char* MESSAGE = "<size=40><color=green>MAGNET USED!</color></size>";

    float pullSpeed = 5.0f;  // authored

    void Execute(MainModule& mainModule) override;
    void Collect() override;
};

}  // namespace dg
