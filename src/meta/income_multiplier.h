#pragma once

#include <string>

#include "meta/stat_multiplier.h"

namespace dg {

// The bought income multiplier, read by coin collection and chests. It always uses its own key.
class IncomeMultiplier : public StatMultiplier {
    DG_COMPONENT(IncomeMultiplier)
public:
    void IncreaseBy(float amount, const std::string& /*name*/) override {
        StatMultiplier::IncreaseBy(amount, GetTypeName());
    }
    std::string GetTypeName() const override { return ClassName(); }
};

}  // namespace dg
