#pragma once

#include <cstdint>

#include "progression/world_object.h"

namespace dg {

// A chest in the water, left by a mini-boss or a boss. Its coins are paid when the craft
// collects it; the chest bonus system then opens the luck wheel for it.
class ChestObject : public WorldObject {
    DG_COMPONENT(ChestObject)
public:
    int32_t coinsForCollect = 40;  // authored: the base coins
    int32_t randomDelta = 10;      // authored: the largest deviation from the base

    // The base plus a whole number in [-randomDelta, randomDelta): the upper bound is never
    // drawn.
    int32_t GetCoins();
    void Collect() override;
};

}  // namespace dg
