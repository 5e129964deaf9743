#pragma once

#include <span>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "ship/side.h"

namespace dg {

class BaseModule;
class ShipController;
class ThrusterModule;

// Gives the craft's controller the speed factor of its thrusters. Only one thruster counts:
// the one connected last sets the factor, and losing any thruster drops it to 1 until the
// next thruster upgrade. Sits on the main module's object.
class ThrusterSystem : public Component {
    DG_COMPONENT(ThrusterSystem)
public:
    void Awake() override;
    void Start() override;

    void AddEngine(BaseModule* module, Side side);
    void RemoveEngine(BaseModule* module);
    void ThrusterUpgrade(std::span<const float> ps);

    float Multiplier() const { return multiplier_; }
    size_t ThrusterCount() const { return thrusters_.size(); }

private:
    void Apply();

    float multiplier_ = 1.0f;
    std::vector<Ref<ThrusterModule>> thrusters_;
    Ref<ShipController> shipController_;
};

}  // namespace dg
