#pragma once

#include <vector>

#include "platform/scene/object.h"
#include "ship/side.h"
#include "weapons/aircraft_module.h"
#include "weapons/around_move_controller.h"

namespace dg {

class BaseModule;
class MainModule;

// Flies the aircraft of every connected aircraft module counter-clockwise along the craft's
// outline, evenly spaced, at the fastest module's speed; rebuilt after every change of shape
// and every upgrade. With no aircraft module left the last aircraft keep going.
class AirportSystem : public AroundMoveController {
    DG_COMPONENT(AirportSystem)
public:
    void Awake() override;
    void ModuleConnected(BaseModule* module, Side side);
    void ModuleDisconnected(BaseModule* module);
    void AircraftUpgrade();
    void SetupAircrafts();

    const std::vector<Ref<AircraftModule>>& AircraftModules() const { return aircraftModules_; }

private:
    Ref<MainModule> mainModule_;
    std::vector<Ref<AircraftModule>> aircraftModules_;
};

}  // namespace dg
