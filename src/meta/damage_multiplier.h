#pragma once

#include "meta/stat_multiplier.h"

namespace dg {

// The bought damage multiplier, read by the ship damage system.
class DamageMultiplier : public StatMultiplier {
    DG_COMPONENT(DamageMultiplier)
};

}  // namespace dg
