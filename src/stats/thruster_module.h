#pragma once

#include <span>

#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "ship/base_module.h"

namespace dg {

// A passive module: while connected the craft moves faster by its factor, and its propeller
// turns toward the joystick's heading.
class ThrusterModule : public BaseModule {
    DG_COMPONENT(ThrusterModule)
public:
    Ref<Transform> propeller;  // authored; no turning when empty
    float multiplier = 1.0f;

    float Multiplier() const { return multiplier; }

    void Awake() override;
    // Every level of the unit: full health again and the new MULTIPLIER parameter.
    void Upgrade(std::span<const float> upgradeParams);
    // Eases the propeller toward the heading, a fifth of a second to catch up.
    void UpdateModule(float delta) override;
};

}  // namespace dg
