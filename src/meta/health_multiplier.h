#pragma once

#include <string>

#include "meta/stat_multiplier.h"

namespace dg {

// The bought health multiplier, read by the ship health system. It always uses its own key.
class HealthMultiplier : public StatMultiplier {
    DG_COMPONENT(HealthMultiplier)
public:
    void IncreaseBy(float amount, const std::string& /*name*/) override {
        StatMultiplier::IncreaseBy(amount, GetTypeName());
    }
    std::string GetTypeName() const override { return ClassName(); }
};

}  // namespace dg
