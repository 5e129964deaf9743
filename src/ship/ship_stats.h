#pragma once

namespace dg {

// Craft-wide multipliers. One object per craft, owned by its main module and shared by every
// module attached to it.
struct ShipStats {
    float GeneralMultiplier = 1.0f;
    float HealthMultiplier = 1.0f;
    float DamageMultiplier = 1.0f;
    float SpeedMultiplier = 1.0f;
};

}  // namespace dg
