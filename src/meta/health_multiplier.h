#pragma once

#include "meta/stat_multiplier.h"

namespace dg {

// The bought health multiplier, read by the ship health system.
class HealthMultiplier : public StatMultiplier {
    DG_COMPONENT(HealthMultiplier)
};

}  // namespace dg
