#pragma once

#include <cstdint>

#include "progression/i_bonus.h"
#include "progression/world_object.h"

namespace dg {

// Restores part of every module's health (a percentage of its stock health).
class HealBonus : public WorldObject, public IBonus {
    DG_COMPONENT(HealBonus)
public:
    static constexpr const char* MESSAGE = "<size=40><color=green>+health!</color></size>";

    int32_t healthAmount = 30;  // authored

    void Execute(MainModule& mainModule) override;
    void Collect() override;
};

}  // namespace dg
