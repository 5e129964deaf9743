#pragma once

#include "ship/ship_controller.h"

namespace dg {

// The controller of an opponent's craft: it does not steer, its craft stays where placed.
class BotController : public ShipController {
    DG_COMPONENT(BotController)
public:
    void Start() override { Initialize(); }
    void SetZeroSpeed() { forceMoving = 0.0f; }
    void UpdateGeneralMultiplier();
};

}  // namespace dg
