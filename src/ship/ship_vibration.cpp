/*
 * Turns the main module's connect and disconnect events into pulses of two fixed lengths,
 * whichever module or side is involved. Without a main module beside this component, Start
 * subscribes to nothing.
 */
#include "ship/ship_vibration.h"

#include "services/vibrator_wrapper.h"
#include "ship/craft_listener.h"
#include "ship/main_module.h"

namespace dg {

void ShipVibration::Start() {
    if (MainModule* main = GetComponent<MainModule>()) {
        ListenToCraft<ShipVibration>(*main, *this, &ShipVibration::ModuleConnected,
                                     &ShipVibration::ModuleDisconnected);
    }
}

void ShipVibration::ModuleConnected(BaseModule* /*module*/, Side /*side*/) {
    VibratorWrapper::Vibrate(engine(), CONNECTED_MS);
}

void ShipVibration::ModuleDisconnected(BaseModule* /*module*/) {
    VibratorWrapper::Vibrate(engine(), DISCONNECTED_MS);
}

}  // namespace dg
