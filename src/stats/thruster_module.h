#pragma once

#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "stats/passive_module.h"

namespace dg {

// While connected the craft moves faster by its factor, and its propeller turns toward the
// joystick's heading.
class ThrusterModule : public PassiveModule {
    DG_COMPONENT(ThrusterModule)
public:
    Ref<Transform> propeller;  // authored; no turning when empty

    ThrusterModule() : PassiveModule(UnitUpgradeType::MULTIPLIER, 1.0f) {}

    float Multiplier() const { return Value(); }

    // Eases the propeller toward the heading, a fifth of a second to catch up.
    void UpdateModule(float delta) override;
};

}  // namespace dg
