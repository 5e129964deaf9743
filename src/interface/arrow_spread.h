#pragma once

#include <vector>

#include "platform/math/rect.h"
#include "platform/math/vector2.h"

namespace dg {

// Moves apart the screen points of edge arrows that lie closer than `spacing`, so that crafts
// in nearly the same direction get arrows side by side rather than one on top of another.
// Each push keeps the points inside `bounds`; two on the very same spot part across the line
// from `center` (the player's screen point), that is along the border they sit on. Points
// already `spacing` apart are left exactly where they are.
void SpreadArrows(std::vector<Vector2>& points, float spacing, const Rect& bounds, Vector2 center);

}  // namespace dg
