/*
 * Keeps a list of connected thrusters and one current speed factor, which connections, losses and
 * unit levels replace and then push to the ship controller through Apply. The factor is read from
 * the thruster modules themselves, so a module has to take its level before this system reacts.
 */
#include "stats/thruster_system.h"

#include <algorithm>

#include "ship/craft_listener.h"
#include "ship/main_module.h"
#include "ship/ship_controller.h"
#include "ship/unit_listener.h"
#include "stats/thruster_module.h"

namespace dg {

void ThrusterSystem::Awake() {
    multiplier_ = 1.0f;
    if (MainModule* main = GetComponent<MainModule>())
        ListenToCraft(*main, *this, &ThrusterSystem::AddEngine, &ThrusterSystem::RemoveEngine);
}

void ThrusterSystem::Start() {
    shipController_ = GetComponent<ShipController>();
}

void ThrusterSystem::AddEngine(BaseModule* module, Side /*side*/) {
    auto* thruster = dynamic_cast<ThrusterModule*>(module);
    if (!thruster) return;
    thrusters_.emplace_back(thruster);
    // Replaces the factor instead of multiplying into it: with 1.2 in force, connecting a thruster
    // of 1.5 gives 1.5, not 1.8.
    multiplier_ = thruster->Multiplier();
    Apply();
    ListenToUnit(thruster->gameObject(), *this,
                 [](auto& self, std::span<const float> ps) { self.ThrusterUpgrade(ps); });
}

void ThrusterSystem::RemoveEngine(BaseModule* module) {
    auto* thruster = dynamic_cast<ThrusterModule*>(module);
    if (!thruster) return;
    auto it = std::find_if(thrusters_.begin(), thrusters_.end(),
                           [&](const Ref<ThrusterModule>& t) { return t.get() == thruster; });
    if (it != thrusters_.end()) thrusters_.erase(it);
    multiplier_ = 1.0f;
    Apply();
}

// Reads the first live entry in connection order, whichever thruster's unit levelled; with no live
// entry the factor stays as it was.
void ThrusterSystem::ThrusterUpgrade(std::span<const float> /*ps*/) {
    // The first listed thruster has already taken its new level: its own listener ran first.
    for (const Ref<ThrusterModule>& ref : thrusters_) {
        if (ThrusterModule* first = ref.get()) {
            multiplier_ = first->Multiplier();
            Apply();
            return;
        }
    }
}

void ThrusterSystem::Apply() {
    // Looked up again when missing: the main module may report pre-placed thrusters before
    // this system's own start.
    if (!shipController_) shipController_ = GetComponent<ShipController>();
    // Without a controller the factor just waits in multiplier_, and a later Apply passes it on.
    if (ShipController* controller = shipController_.get())
        controller->SetVelocityMultiplier(multiplier_);
}

}  // namespace dg
