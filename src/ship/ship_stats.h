#pragma once

namespace dg {

// Craft-wide multipliers. One object per craft, owned by its main module and shared by every
// module attached to it.
struct ShipStats {
    float generalMultiplier = 1.0f;
    float healthMultiplier = 1.0f;
    float damageMultiplier = 1.0f;
    float speedMultiplier = 1.0f;
};

}  // namespace dg
