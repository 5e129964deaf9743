#pragma once

#include "meta/stat_multiplier.h"

namespace dg {

// The bought income multiplier, read by coin collection and chests.
class IncomeMultiplier : public StatMultiplier {
    DG_COMPONENT(IncomeMultiplier)
};

}  // namespace dg
