#pragma once

#include <string>

#include "meta/stat_multiplier.h"

namespace dg {

// The bought damage multiplier, read by the ship damage system. It always uses its own key.
class DamageMultiplier : public StatMultiplier {
    DG_COMPONENT(DamageMultiplier)
public:
    void IncreaseBy(float amount, const std::string& /*name*/) override {
        StatMultiplier::IncreaseBy(amount, GetTypeName());
    }
    std::string GetTypeName() const override { return ClassName(); }
};

}  // namespace dg
