#pragma once

#include <span>

#include "platform/math/vector3.h"

namespace dg {

// The keyboard's and the gamepad's answer to a placement: from the focused target (a free cell
// or a level marker), a step goes to the nearest target on the water in that direction (x to
// the right, z ahead, as the camera shows them). Ones straight ahead beat ones off to the side
// at the same distance; -1 when no target lies that way (the focus stays). From none (current
// -1) the step starts at `from`, the craft, and takes the nearest target when none lies that
// way.
int StepPlacementFocus(std::span<const Vector3> targets, int current, Vector3 from,
                       Vector3 direction);

}  // namespace dg
