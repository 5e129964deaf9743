#pragma once

#include <cstdint>

#include "progression/i_bonus.h"
#include "progression/world_object.h"

namespace dg {

// Damages every mob (bosses excepted) within its radius of where it was collected, flashes
// the screen.
class BombBonus : public WorldObject, public IBonus {
    DG_COMPONENT(BombBonus)
public:
    static constexpr const char* MESSAGE = "<size=50><color=green>BOMB USED!</color></size>";

    // Authored.
    float radius = 6.0f;
    float damage = 100.0f;
    int32_t mask = 0;  // the mobs' layers

    void Execute(MainModule& mainModule) override;
    void Collect() override;
};

}  // namespace dg
