#pragma once

#include "platform/math/vector3.h"

namespace dg {

// Where a dying mob leaves its experience. The orbs belong to the progression, which sits
// above the mobs, so the mobs ask the scene for this interface and the orb pool fills it.
class ExperienceDrop {
public:
    // Places one orb worth `experience` at `position`; nothing when none is left.
    virtual void Drop(Vector3 position, float experience) = 0;

protected:
    ~ExperienceDrop() = default;
};

}  // namespace dg
